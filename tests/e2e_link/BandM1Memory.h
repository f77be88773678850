// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/ImageTransfer.h"
#include "radio/RadioImage.h"
#include "support/ChannelRow.h"

#include <cstddef>
#include <cstdint>

namespace lowband::testing {

// A band M1 memory with `channel1` alone in the table and alignment bytes of its own
// (alignmentBase + address % 16), so that a transfer that mixes memories shows.
inline RadioImage bandM1Memory(const ChannelRow& channel1, std::uint8_t alignmentBase) {
    RadioImage memory;
    clearImage(memory, 0);
    ScreenModel screen;
    showImage(memory, screen);
    screen.table.clearChannels(); // the cleared memory's zeros would show as channels at 0 MHz
    setChannelRow(screen.table, 1, channel1);
    buildImage(screen, memory);
    for (std::size_t a = RadioImage::kAlignmentAddress; a < RadioImage::kSize; ++a) {
        memory[a] = static_cast<std::uint8_t>(alignmentBase + a % 16);
    }
    return memory;
}

} // namespace lowband::testing
