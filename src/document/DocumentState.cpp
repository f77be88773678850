// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/DocumentState.h"

#include "document/CellWrites.h"

namespace lowband {

// Puts a stored state back and lists the channel cells that differ between two tables, both
// leaving the header row out. restoreState copies the live table first, because assigning the
// screen overwrites the header texts it has to keep.
void restoreState(const DocumentState& state, RadioImage& image, ScreenModel& screen) {
    const ChannelTable current = screen.table;
    image = state.image;
    screen = state.screen;
    for (int column = 0; column < ChannelTable::kColumns; ++column) {
        screen.table.setCell(column, 0, current.cell(column, 0));
    }
}

std::vector<CellWrite> changedCells(const ChannelTable& before, const ChannelTable& after) {
    std::vector<CellWrite> changed;
    for (int row = 1; row < ChannelTable::kRows; ++row) {
        for (int column = 1; column < ChannelTable::kColumns; ++column) {
            if (before.cell(column, row) != after.cell(column, row)) {
                // An emptied cell is listed too, with an empty text.
                changed.push_back({column, row, after.cell(column, row)});
            }
        }
    }
    return changed;
}

} // namespace lowband
