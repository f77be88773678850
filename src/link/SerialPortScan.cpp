// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialPortScan.h"

#include "link/SerialDeviceFacts.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace lowband {

namespace {

namespace fs = std::filesystem;

std::string stableNameOfDevice(const SystemRoot& root, const std::string& device) {
    struct stat status {};
    // The lookup goes by st_rdev, which names a device only when the path is a device node. A
    // missing node or another kind of file gives an empty name, and the port is still listed
    // without one.
    if (::stat(root.at(device).c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        return {};
    }
    return stableNameOf(root, status.st_rdev);
}

} // namespace

std::vector<DetectedPort> detectedSerialPorts(const SystemRoot& root) {
    std::vector<DetectedPort> found;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty range, so the
    // result is an empty list instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(root.at("/sys/class/tty"), error)) {
        // Consoles, virtual terminals and pseudo-terminals have no device
        // behind them; a device link left dangling is a port being unplugged.
        if (!fs::exists(entry.path() / "device", error)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        const std::optional<UsbAdapter> usb = usbAdapterOfTty(root, name);
        if (name.starts_with("ttyS") && !usb) {
            continue;
        }
        const std::string device = "/dev/" + name;
        found.push_back({device, usb ? usb->product : std::string(), stableNameOfDevice(root, device)});
    }
    // Directory iteration has no set order, so the list is sorted before it is returned.
    std::sort(found.begin(), found.end(),
              [](const DetectedPort& a, const DetectedPort& b) { return deviceNameComesBefore(a.device, b.device); });
    return found;
}

} // namespace lowband
