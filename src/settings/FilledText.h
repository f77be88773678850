// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// `pattern` with each "%N" replaced by the N-th value (from 1), in one pass:
// a value is never searched for placeholders itself, and "%1" never matches
// "%10". "%%" is one "%"; a number with no value stays as it is.
std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values);

} // namespace lowband
