// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortList.h"

namespace lowband {

// Lists the configured COM ports first, in number order, then the detected ones, giving each a
// label for display. A device that is both configured and detected appears twice.
std::vector<PortEntry> portEntries(const PortMap& ports, const std::vector<DetectedPort>& detected) {
    std::vector<PortEntry> entries;
    for (int number = PortMap::kFirstPort; number <= PortMap::kLastPort; ++number) {
        const std::string device = ports.device(number);
        entries.push_back({PortMap::portName(number), device, PortMap::portName(number) + "  " + device});
    }
    for (const DetectedPort& found : detected) {
        const std::string& port = found.stableName.empty() ? found.device : found.stableName;
        // The device goes into the brackets only when the stable name stands in front; otherwise
        // the label would show it twice.
        std::string about = found.stableName.empty() ? "" : found.device;
        if (!found.description.empty()) {
            about += (about.empty() ? "" : ", ") + found.description;
        }
        entries.push_back({port, found.device, about.empty() ? port : port + "  (" + about + ")"});
    }
    return entries;
}

} // namespace lowband
