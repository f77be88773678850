// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortDeviceCheck.h"

#include "settings/PrintableText.h"

#include <cstdio>

namespace lowband {

// Checks a device name byte by byte and reports the first control byte found, or that the name is
// empty.
std::optional<TextMessage> portDeviceProblem(std::string_view device) {
    if (device.empty()) {
        return TextMessage::of("PortNoDevice");
    }
    for (const char c : device) {
        // Without the cast, where char is signed, UTF-8 bytes from 0x80 up would be negative and
        // pass for control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", byte);
            return TextMessage::of("PortControlByte", escapeControlBytes(device), code);
        }
    }
    return std::nullopt;
}

} // namespace lowband
