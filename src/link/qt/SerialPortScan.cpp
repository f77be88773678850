// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt/SerialPortScan.h"

#include <QSerialPortInfo>

#include <filesystem>
#include <system_error>

namespace lowband {

namespace {

// Lists the serial ports Qt reports and pairs each one kept with a by-id name, which is empty when
// no entry leads to the same device.
std::string stableNameOf(const std::filesystem::path& device) {
    std::error_code error;
    const std::filesystem::path byId = "/dev/serial/by-id";
    for (const auto& entry : std::filesystem::directory_iterator(byId, error)) {
        // Compares the files behind the paths, so a link matches the device it points to; an entry
        // that cannot be resolved counts as no match.
        if (std::filesystem::equivalent(entry.path(), device, error)) {
            return entry.path().string();
        }
    }
    return {};
}

} // namespace

std::vector<DetectedPort> detectedSerialPorts() {
    std::vector<DetectedPort> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const std::string description = info.description().toStdString();
        // All three tests must hold: a ttyS port with a description or a vendor identifier stays
        // in the list.
        if (info.portName().startsWith("ttyS") && description.empty() && !info.hasVendorIdentifier()) {
            continue;
        }
        const std::string device = info.systemLocation().toStdString();
        found.push_back({device, description, stableNameOf(device)});
    }
    return found;
}

} // namespace lowband
