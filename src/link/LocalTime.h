// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace lowband {

// The local time now in a strftime format ("%H:%M" gives "14:03").
std::string localTimeText(const char* format);

} // namespace lowband
