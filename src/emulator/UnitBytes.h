// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

#include <array>
#include <cstdint>

namespace lowband {

// The bytes that make one radio of a model differ from the next: its
// alignment (0x3F0-0x3FF, which no write touches) and the bytes in the areas
// no screen shows (blocks 0-1, the last three bytes of each channel,
// 0x218-0x28F). A fleet of emulators gets differing radios from it.
class UnitBytes {
public:
    static constexpr std::size_t kAlignmentSize = RadioImage::kSize - RadioImage::kAlignmentAddress;
    using Alignment = std::array<std::uint8_t, kAlignmentSize>;

    // Gives `memory` the own bytes of unit `unit`: the same for the same
    // number, random-looking across numbers.
    static void giveUnit(RadioImage& memory, std::uint32_t unit);
    static void setAlignment(RadioImage& memory, const Alignment& alignment);
    // Whether `address` holds one of a unit's own bytes.
    static bool ownByte(std::size_t address);
};

} // namespace lowband
