// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lowband {

// A text for a message: control bytes (below 0x20, and 0x7F) become "\xNN",
// so a NUL or an escape sequence from a file or a command line reaches the
// terminal as visible characters. Other bytes, UTF-8 included, stay as they are.
std::string escapeControlBytes(std::string_view text);

// True when the text holds a byte escapeControlBytes would change.
bool hasControlBytes(std::string_view text);

} // namespace lowband
