// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lowband {

// How all three programs name an option they do not know: "unknown option
// --colour", "unknown option -x". `option` is as given ("--colour", "-x") or
// as Qt's parser names it, without its dashes ("colour", "x": one letter is a
// short option).
std::string unknownOptionText(std::string_view option);

} // namespace lowband
