// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ScreenModel.h"

#include "radio/Bands.h"

#include <cstdio>
#include <stdexcept>

namespace lowband {

// Keeps the table texts and band choice that the window shows. The constructor writes the row
// numbers into column 0, and clearChannels starts at row 1 and column 1 so that they survive.
ChannelTable::ChannelTable() {
    for (int row = 1; row < kRows; ++row) {
        char label[4];
        std::snprintf(label, sizeof label, "%02d", row);
        cells_[static_cast<std::size_t>(row)][0] = label;
    }
}

const std::string& ChannelTable::cell(int column, int row) const {
    // A negative index turns into a huge size_t, which at() refuses by throwing std::out_of_range.
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void ChannelTable::setCell(int column, int row, std::string text) {
    cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = std::move(text);
}

void ChannelTable::clearChannels() {
    for (int row = 1; row < kRows; ++row) {
        for (int column = 1; column < kColumns; ++column) {
            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].clear();
        }
    }
}

void ScreenModel::selectBand(int index) {
    // The lookup comes first, so if bandAt throws, text and index still belong together.
    bandText = std::string(bandAt(index).itemText);
    bandIndex = index;
}

} // namespace lowband
