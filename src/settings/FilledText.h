// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lowband {

// A language text with %1, %2, ... replaced by the arguments in order.
std::string fillText(std::string text, std::initializer_list<std::string_view> arguments);

} // namespace lowband
