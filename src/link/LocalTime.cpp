// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LocalTime.h"

#include <ctime>

namespace lowband {

// Formats the current local time in a 64-byte buffer. strftime returns 0 when the result does not
// fit, which gives an empty string.
std::string localTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, format, &local));
}

} // namespace lowband
