// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lowband {

// One item of the band list. The limits the channel table tests are
// read out of `itemText` (readBandLimits); `lowMHz`/`highMHz` say the same.
struct BandItem {
    std::string_view name;     // "M1".."M6"
    std::string_view itemText; // "M1:35-38.9875 MHz"
    double lowMHz;
    double highMHz;
    std::uint8_t code; // the band code, byte 2 of block 122
};

inline constexpr int kBandCount = 6;

inline constexpr std::array<BandItem, kBandCount> kBandItems = {{
    {"M1", "M1:35-38.9875 MHz", 35.0, 38.9875, 0xF4},
    {"M2", "M2:39-42.9875 MHz", 39.0, 42.9875, 0xF5},
    {"M3", "M3:43-46.9875 MHz", 43.0, 46.9875, 0xF6},
    {"M4", "M4:35-47 MHz", 35.0, 47.0, 0xF7},
    {"M5", "M5:25-31 MHz", 25.0, 31.0, 0xF8},
    {"M6", "M6:30-36 MHz", 30.0, 36.0, 0xF0},
}};

// The code stored for "no item" (index 6); no band shows it.
inline constexpr std::uint8_t kNoBandCode = 0xF1;

// Band item of an index 0..5; throws std::out_of_range otherwise.
const BandItem& bandAt(int bandIndex);

// The band code of an item index 0..5, and 0xF1 for 6; throws std::out_of_range otherwise.
std::uint8_t bandCode(int bandIndex);

// Item index of a band code; F1 and unknown codes have no item.
std::optional<int> bandIndexFromCode(std::uint8_t code);

// Item index of a band name "M1".."M6" (case-insensitive).
std::optional<int> bandIndexFromName(std::string_view name);

// The band's name and limits as the out-of-band notice gives them ("Band M1:
// 35–38.9875 MHz"), read from a band text of the form "M1:35-38.9875 MHz";
// empty when the text names no limits.
TextMessage bandLimitsNotice(std::string_view bandText);

} // namespace lowband
