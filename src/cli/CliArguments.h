// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lowband {

// A whole decimal number, nothing else ("07" is 7; "7x", "", "-" are none).
std::optional<int> parseWholeNumber(std::string_view text);

// The check (a CliValueCheck) of an option that takes a band: M1..M6.
std::string checkBandName(std::string_view option, std::string_view value);

} // namespace lowband
