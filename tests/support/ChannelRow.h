// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/ScreenModel.h"

#include <array>
#include <cstddef>
#include <string>

namespace lowband::testing {

// One channel as the table shows it: receive, transmit, receive tone, transmit
// tone, busy, shift.
using ChannelRow = std::array<std::string, 6>;

// Puts `channel` into row 1..16 of the table.
inline void setChannelRow(ChannelTable& table, int row, const ChannelRow& channel) {
    for (int column = ChannelTable::kRx; column <= ChannelTable::kShift; ++column) {
        table.setCell(column, row, channel[static_cast<std::size_t>(column - ChannelTable::kRx)]);
    }
}

} // namespace lowband::testing
