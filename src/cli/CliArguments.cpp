// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"

#include <charconv>

namespace lowband {

std::optional<int> parseWholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace lowband
