// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ChannelRow.h"

#include "files/FreshImage.h"
#include "radio/Bands.h"
#include "radio/ImageTransfer.h"
#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace lowband::testing {

// Band M4 (35 to 47 MHz) holds every duplex case: simplex, up, down, exactly
// 10 MHz, a split beyond 10 MHz and receive only.
inline constexpr int kCraftedBand = 3;

// Channels covering every tone kind and duplex case, channel 15 empty.
inline const std::array<std::pair<int, ChannelRow>, 15>& craftedRows() {
    static const std::array<std::pair<int, ChannelRow>, 15> rows = {{
        {1, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}},       // simplex, no tones
        {2, {"35.00000", "35.60000", "OFF", "67.0", "NO", "NO"}},      // up; Tone
        {3, {"46.00000", "45.40000", "100.0", "100.0", "NO", "NO"}},   // down; TSQL
        {4, {"35.10000", "46.90000", "250.3", "OFF", "NO", "NO"}},     // split; receive-only CTCSS
        {5, {"40.00000", "", "D023N", "D023N", "NO", "NO"}},           // receive only; DTCS NN
        {6, {"40.00625", "40.00625", "D754I", "D754N", "NO", "NO"}},   // 6.25 kHz raster; DTCS NR
        {7, {"41.00000", "41.00000", "D115N", "D115I", "NO", "NO"}},   // DTCS RN
        {8, {"42.00000", "42.00000", "D606I", "D606I", "NO", "NO"}},   // DTCS RR
        {9, {"43.00000", "43.00000", "71.9", "67.0", "NO", "NO"}},     // Tone->Tone
        {10, {"44.00000", "44.00000", "D023I", "88.5", "NO", "NO"}},   // Tone->DTCS
        {11, {"45.00000", "45.00000", "123.0", "D023N", "NO", "NO"}},  // DTCS->Tone
        {12, {"45.50000", "45.50000", "D411N", "OFF", "NO", "NO"}},    // ->DTCS
        {13, {"46.50000", "46.50000", "OFF", "D703I", "NO", "NO"}},    // DTCS->
        {14, {"37.00000", "37.00000", "D025I", "D023N", "YES", "NO"}}, // DTCS->DTCS; busy lock
        {16, {"36.00000", "46.00000", "OFF", "OFF", "YES", "YES"}},    // + exactly 10 MHz; both options
    }};
    return rows;
}

// The crafted channels as a save stores them on band M4, wide or narrow.
inline RadioImage craftedImage(int bandwidth) {
    ScreenModel screen;
    screen.selectBand(kCraftedBand);
    screen.savedBandIndex = kCraftedBand;
    screen.settings.bandwidth = bandwidth;
    screen.settings.squelch = 7;
    for (const auto& [row, channel] : craftedRows()) {
        setChannelRow(screen.table, row, channel);
    }
    RadioImage image = freshImage(kCraftedBand);
    buildImage(screen, image);
    return image;
}

// Blocks 2..33: the 16 channel records.
inline std::vector<std::uint8_t> channelBlocks(const RadioImage& image) {
    const auto first = image.bytes().begin() + RadioImage::kChannelFirstBlock * RadioImage::kBlockSize;
    return {first, first + RadioImage::kChannelCount * 2 * RadioImage::kBlockSize};
}

} // namespace lowband::testing
