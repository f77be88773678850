// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/PortMap.h"

#include <string>
#include <vector>

namespace lowband {

// A serial port the system has: its device, what it says it is, and the
// stable /dev/serial/by-id/ name that stays the same across plug-ins.
struct DetectedPort {
    std::string device;      // /dev/ttyUSB0
    std::string description; // "FT232R USB UART"
    std::string stableName;  // /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0, or empty

    bool operator==(const DetectedPort&) const = default;
};

// One item of the Port menu and of `lowband-cli ports`.
struct PortEntry {
    std::string port;   // what is remembered: "COM1".."COM4", or a device path
    std::string device; // what it opens
    std::string label;  // "COM1  /dev/ttyUSB0", "/dev/serial/by-id/...  (/dev/ttyUSB0, FT232R USB UART)"
};

// COM1..COM4 with their devices, then each detected port, by its stable name
// where it has one.
std::vector<PortEntry> portEntries(const PortMap& ports, const std::vector<DetectedPort>& detected);

} // namespace lowband
