// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PrintableText.h"

#include <algorithm>
#include <cstdio>

namespace lowband {
namespace {

bool isControlByte(char c) {
    // Where plain char is signed, a UTF-8 byte such as 0xE2 is negative and would pass as below
    // 0x20; the cast prevents that.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string escapeControlBytes(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (isControlByte(c)) {
            // Room for the backslash, "x", two digits and the closing NUL: ESC becomes "\x1B".
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

bool hasControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isControlByte);
}

} // namespace lowband
