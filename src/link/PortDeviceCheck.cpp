#include "link/PortDeviceCheck.h"

#include "settings/PrintableText.h"

#include <cstdio>

namespace lowband {

std::optional<std::string> portDeviceProblem(std::string_view device) {
    if (device.empty()) {
        return std::string("no device is named for the port");
    }
    for (const char c : device) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", byte);
            return "\"" + escapeControlBytes(device) + "\" is no device name: it holds the control byte " +
                   code;
        }
    }
    return std::nullopt;
}

} // namespace lowband
