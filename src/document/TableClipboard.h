// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/CellWrites.h"
#include "radio/ChannelTableEditor.h"
#include "radio/ScreenModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// A rectangle of the channel table, corners included.
struct CellRange {
    int firstColumn = 1;
    int firstRow = 1;
    int lastColumn = 1;
    int lastRow = 1;

    // Every channel column of its rows: copied with the channel numbers and a header line.
    bool wholeRows() const { return firstColumn <= ChannelTable::kRx && lastColumn == ChannelTable::kShift; }
};

// The channel table on the clipboard as tab-separated text, the form
// spreadsheets copy and paste: one line per row, a tab between cells.
class TableClipboard {
public:
    // The cells of `range`. Whole rows come as all seven columns (the channel
    // number first) under the table's header line, so that a spreadsheet gets
    // a table it can read.
    static std::string copy(const ChannelTable& table, CellRange range);

    // The cell writes of a pasted text with its top left cell at `anchor`.
    // Lines of seven cells whose first one is a channel number are whole rows:
    // their channel cells go to columns 1..6 from the anchor's row on, and a
    // header line above them is left out. Cells that fall outside the table
    // are written there all the same, for applyCellWrites to refuse.
    static std::vector<CellWrite> paste(std::string_view text, CellPosition anchor);

    // Writes that empty every channel cell of `range` (Delete, Cut).
    static std::vector<CellWrite> clearing(CellRange range);

    // Lines and cells of tab-separated text; a line break at the end makes no
    // extra line, CR LF counts as one break, a cell in double quotes loses them.
    static std::vector<std::vector<std::string>> parse(std::string_view text);
};

} // namespace lowband
