// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "settings/LanguageTexts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lowband {

// One field of blocks 0..122 in which two images differ, named by what it
// means: a text key of the Transfer section (DiffRx "channel %1 receive
// frequency", DiffSquelch, DiffBand, DiffTestRx, ... DiffByte for bytes the
// tool does not interpret), its number (channel, test channel, or address).
struct ImageDifference {
    std::string textKey;
    int number = 0;
    // An alignment value's adjustment, a key of section cntest (Power); empty otherwise.
    std::string adjustmentKey{};
    int address = 0; // first byte of the field
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
};

// The bytes compared.
enum class ImageArea {
    Written,   // blocks 0..122, what a write sends
    Whole,     // all 1024 bytes
    Alignment, // 0x3F0..0x3FF, the alignment values, one field each
};

// Fields of the area that differ, in address order.
std::vector<ImageDifference> imageDifferences(const RadioImage& first, const RadioImage& second,
                                              ImageArea area = ImageArea::Written);

// "channel 7 receive frequency: 00 50 36 03 -> 00 00 37 03"; an alignment
// value by its adjustment and in decimal: "alignment Battery alarm level (3F0): 120 -> 118".
std::string describeDifference(const ImageDifference& difference, const LanguageTexts& texts);

// A difference as a row of the verify table: the field by name, then the
// first and the second image's value as the channel table shows them
// (MHz, tone names; an alignment value in decimal), bytes where no screen
// shows the field.
struct DifferenceRow {
    std::string field;
    std::string first;
    std::string second;

    bool operator==(const DifferenceRow&) const = default;
};
DifferenceRow differenceRow(const ImageDifference& difference, const LanguageTexts& texts);

} // namespace lowband
