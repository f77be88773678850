// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"

#include "radio/Bands.h"

#include <charconv>

namespace lowband {

std::optional<int> parseWholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars itself takes a minus sign, so "-5" is refused by hand; a number too large for int
    // sets the error.
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string checkBandName(std::string_view, std::string_view value) {
    // An empty text means valid; otherwise CliCommandLine::parse puts it after "wants".
    return bandIndexFromName(value) ? "" : "M1, M2, M3, M4, M5 or M6";
}

} // namespace lowband
