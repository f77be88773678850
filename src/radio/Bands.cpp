// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/Bands.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace lowband {

// Looks up the fixed band table by index, code or name, and splits a band text into its name and
// limits. The index lookups throw on an index they cannot map, while an unknown code or name gives
// nullopt and a text without limits an empty message.
const BandItem& bandAt(int bandIndex) {
    if (bandIndex < 0 || bandIndex >= kBandCount) {
        throw std::out_of_range("band index " + std::to_string(bandIndex) + " is outside 0..5");
    }
    return kBandItems[static_cast<std::size_t>(bandIndex)];
}

std::uint8_t bandCode(int bandIndex) {
    // Index 6 lies one past the table, so it is answered before bandAt can throw.
    if (bandIndex == kBandCount) {
        return kNoBandCode;
    }
    return bandAt(bandIndex).code;
}

std::optional<int> bandIndexFromCode(std::uint8_t code) {
    for (int index = 0; index < kBandCount; ++index) {
        if (kBandItems[static_cast<std::size_t>(index)].code == code) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<int> bandIndexFromName(std::string_view name) {
    for (int index = 0; index < kBandCount; ++index) {
        const std::string_view bandName = kBandItems[static_cast<std::size_t>(index)].name;
        // The size test comes first, so an empty name fails before name[0] is read. Only the first
        // letter is folded: "m1" finds "M1".
        if (name.size() == bandName.size() &&
            std::toupper(static_cast<unsigned char>(name[0])) == bandName[0] &&
            name.substr(1) == bandName.substr(1)) {
            return index;
        }
    }
    return std::nullopt;
}

TextMessage bandLimitsNotice(std::string_view bandText) {
    const std::size_t colon = bandText.find(':');
    const std::size_t dash = bandText.find('-', colon == std::string_view::npos ? 0 : colon);
    if (colon == std::string_view::npos || dash == std::string_view::npos) {
        return {};
    }
    const std::size_t space = bandText.find(' ', dash);
    // In "M1:35-38.9875 MHz" the dash is at 5 and the space at 13, so 13 - 5 - 1 = 7 characters
    // give "38.9875". Without a space the rest of the text is taken.
    const std::string_view high =
        bandText.substr(dash + 1, space == std::string_view::npos ? space : space - dash - 1);
    return TextMessage::of("BandLimits", std::string(bandText.substr(0, colon)),
                           std::string(bandText.substr(colon + 1, dash - colon - 1)), std::string(high));
}

} // namespace lowband
