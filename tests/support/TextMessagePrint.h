// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <ostream>

namespace lowband {

// A failed comparison shows the key and its values: Key("a", Other("b")).
inline void PrintTo(const TextMessage& message, std::ostream* os) {
    if (message.key().empty()) {
        *os << '"' << message.literal() << '"';
        return;
    }
    *os << message.key() << '(';
    for (std::size_t i = 0; i < message.arguments().size(); ++i) {
        *os << (i == 0 ? "" : ", ");
        PrintTo(message.arguments()[i], os);
    }
    *os << ')';
}

} // namespace lowband
