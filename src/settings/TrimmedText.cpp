// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TrimmedText.h"

namespace lowband {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return text.substr(text.size()); // empty, but still within the text
    }
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

} // namespace lowband
