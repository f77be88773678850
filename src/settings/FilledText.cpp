// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FilledText.h"

namespace lowband {

std::string fillText(std::string text, std::initializer_list<std::string_view> arguments) {
    int number = 1;
    for (std::string_view argument : arguments) {
        const std::string marker = "%" + std::to_string(number++);
        if (const auto at = text.find(marker); at != std::string::npos) {
            text.replace(at, marker.size(), argument);
        }
    }
    return text;
}

} // namespace lowband
