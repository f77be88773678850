// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lowband {

// How all three programs name an option they do not know: "unknown option
// --colour", "unknown option -x". `option` is as given, with its dashes and
// without a value ("--colour", "-x").
std::string unknownOptionText(std::string_view option);

} // namespace lowband
