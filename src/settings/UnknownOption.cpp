// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UnknownOption.h"

namespace lowband {

std::string unknownOptionText(std::string_view option) {
    // The view is copied into a string so it can join the literal.
    return "unknown option " + std::string(option);
}

} // namespace lowband
