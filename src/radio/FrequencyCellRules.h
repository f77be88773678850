// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lowband {

// What the channel table and the test-frequency table do alike with a
// frequency cell being left, once the band test has been made: a value in the
// band is snapped to the channel raster; outside the band a value below 10 or
// above 100 MHz is first replaced by `replacement` (10..100 stays), then
// snapped. Throws EncodingError when a text is no number.
std::string checkFrequencyCell(std::string_view text, bool inBand, std::string_view replacement);

// True when the text has the form buildImage and the test-frequency OK take:
// two or three digits, a point, five decimals.
bool isFiveDecimalFrequency(std::string_view text);

} // namespace lowband
