// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/ChannelDocument.h"
#include "support/ChannelRow.h"

#include <gtest/gtest.h>

#include <string>

namespace lowband::testing {

// A document typed into as the window does.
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

    // Types `text` into a cell and leaves it, as the grid does.
    void type(int column, int r, const std::string& text) {
        document.selectCell(column, r);
        document.typeText(column, r, text);
        document.selectCell(column == ChannelTable::kShift ? 1 : column + 1, r);
    }

    ChannelDocument document;
};

} // namespace lowband::testing
