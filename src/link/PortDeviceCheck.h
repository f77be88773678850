// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <optional>
#include <string_view>

namespace lowband {

// Why `device` cannot name a serial port, or nothing when it may be opened: an
// empty name, or one holding a NUL or another control byte (which the serial
// library would cut or trip over), is refused before it reaches the library.
// The message shows the name with its control bytes escaped.
std::optional<TextMessage> portDeviceProblem(std::string_view device);

} // namespace lowband
