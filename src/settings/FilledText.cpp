// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FilledText.h"

#include <charconv>

namespace lowband {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values) {
    std::string filled;
    std::size_t i = 0;
    while (i < pattern.size()) {
        // A "%" at the very end has nothing after it to read and is copied like other text.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            filled += pattern[i++];
            continue;
        }
        if (pattern[i + 1] == '%') {
            filled += '%';
            i += 2;
            continue;
        }
        std::size_t end = i + 1;
        while (end < pattern.size() && isDigit(pattern[end])) {
            ++end;
        }
        std::size_t number = 0;
        const std::from_chars_result parsed =
            std::from_chars(pattern.data() + i + 1, pattern.data() + end, number);
        // On failure from_chars leaves `number` alone; 0 stands for "no such value", as the
        // numbers start at 1.
        if (parsed.ec != std::errc()) {
            number = 0; // no digits, or too many for any value
        }
        if (number >= 1 && number <= values.size()) {
            filled += values[number - 1];
        } else {
            // The mark goes out unchanged: with two values, "%3" stays "%3". For "%x" no digits
            // were taken, so just the "%" is copied and "x" follows in the next round.
            filled += pattern.substr(i, end - i);
        }
        i = end;
    }
    return filled;
}

} // namespace lowband
