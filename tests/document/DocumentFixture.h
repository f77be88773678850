// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/ChannelDocument.h"
#include "radio/ChannelTableEditor.h"
#include "support/ChannelRow.h"

#include <gtest/gtest.h>

#include <string>

namespace lowband::testing {

// A document and the editor the window would type into it with.
class DocumentFixture : public ::testing::Test {
protected:
    ChannelTable& table() { return document.screen().table; }

    ChannelRow row(int r) {
        ChannelRow cells;
        for (int column = ChannelTable::kRx; column <= ChannelTable::kShift; ++column) {
            cells[static_cast<std::size_t>(column - 1)] = table().cell(column, r);
        }
        return cells;
    }

    // Types `text` into a cell and leaves it, as the grid does, and records
    // the edit the way the window does.
    void type(int column, int r, const std::string& text) {
        const DocumentState before = document.snapshot();
        editor.select(column, r);
        table().setCell(column, r, text);
        editor.select(column == ChannelTable::kShift ? 1 : column + 1, r);
        document.recordEdit(EditKind::Cell, before);
    }

    ChannelDocument document;
    ChannelTableEditor editor{document.screen(), document.bandLowEdgeText()};
};

} // namespace lowband::testing
