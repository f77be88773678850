// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UnknownOption.h"

namespace lowband {

std::string unknownOptionText(std::string_view option) {
    const std::string dashes = option.starts_with("-") ? "" : option.size() == 1 ? "-" : "--";
    return "unknown option " + dashes + std::string(option);
}

} // namespace lowband
