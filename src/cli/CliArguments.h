// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace lowband {

// A whole decimal number, nothing else ("07" is 7; "7x", "", "-" are none).
std::optional<int> parseWholeNumber(std::string_view text);

} // namespace lowband
