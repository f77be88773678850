// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialPortScan.h"

#include "link/SerialDeviceFacts.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace lowband {

namespace {

namespace fs = std::filesystem;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `a` comes before `b` when runs of digits count by their value, so
// that ttyUSB2 comes before ttyUSB10. Names equal in value ("ttyS01", "ttyS1")
// keep their plain order, so the list is the same on every scan.
bool comesBefore(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (!isDigit(a[i]) || !isDigit(b[j])) {
            if (a[i] != b[j]) {
                return a[i] < b[j];
            }
            ++i;
            ++j;
            continue;
        }
        const std::size_t aEnd = std::min(a.find_first_not_of("0123456789", i), a.size());
        const std::size_t bEnd = std::min(b.find_first_not_of("0123456789", j), b.size());
        std::string_view aNumber = a.substr(i, aEnd - i);
        std::string_view bNumber = b.substr(j, bEnd - j);
        aNumber.remove_prefix(std::min(aNumber.find_first_not_of('0'), aNumber.size()));
        bNumber.remove_prefix(std::min(bNumber.find_first_not_of('0'), bNumber.size()));
        if (aNumber.size() != bNumber.size()) {
            return aNumber.size() < bNumber.size();
        }
        if (aNumber != bNumber) {
            return aNumber < bNumber;
        }
        i = aEnd;
        j = bEnd;
    }
    if (i == a.size() && j == b.size()) {
        return a < b;
    }
    return i == a.size();
}

std::string stableNameOfDevice(const SystemRoot& root, const std::string& device) {
    struct stat status {};
    if (::stat(root.at(device).c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        return {};
    }
    return stableNameOf(root, status.st_rdev);
}

} // namespace

std::vector<DetectedPort> detectedSerialPorts(const SystemRoot& root) {
    std::vector<DetectedPort> found;
    std::error_code error;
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
    std::sort(found.begin(), found.end(),
              [](const DetectedPort& a, const DetectedPort& b) { return comesBefore(a.device, b.device); });
    return found;
}

} // namespace lowband
