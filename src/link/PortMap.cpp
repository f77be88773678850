// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortMap.h"

#include "settings/IniFile.h"
#include "settings/TrimmedText.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace lowband {

// Translates COM numbers and names into device paths. A map made here carries its own copy of the
// configured entries, which device() consults before its built-in defaults. resolve() sends
// recognised COM names through device() and hands other text back unchanged.
PortMap PortMap::fromSettings(const IniFile& settings) {
    std::map<std::string, std::string, std::less<>> named;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        if (std::optional<std::string> device = settings.value("ports", portName(port))) {
            named.emplace(portName(port), std::move(*device));
        }
    }
    // The lambda owns the entries, so the map and its copies stay valid after the settings object
    // is gone.
    return PortMap([named = std::move(named)](const std::string& key) -> std::optional<std::string> {
        const auto found = named.find(key);
        return found != named.end() ? std::optional<std::string>(found->second) : std::nullopt;
    });
}

std::string PortMap::device(int portNumber) const {
    if (portNumber < kFirstPort || portNumber > kLastPort) {
        throw std::out_of_range("no serial port COM" + std::to_string(portNumber));
    }
    if (lookup_) {
        const std::optional<std::string> value = lookup_(portName(portNumber));
        // An entry of nothing but blanks trims to empty and falls through to the default, as a
        // missing one does.
        if (const std::string_view device = value ? trimmed(*value) : std::string_view(); !device.empty()) {
            return std::string(device);
        }
    }
    // Port 3 has index 2, /dev/ttyACM0.
    return kDefaultDevices[static_cast<std::size_t>(portNumber - kFirstPort)];
}

std::string PortMap::resolve(const std::string& portOrDevice) const {
    // The length test comes first so that the four indexes exist. "com2" becomes device(2), while
    // "COM5" and "COM10" pass through as paths.
    if (portOrDevice.size() == 4 && std::toupper(static_cast<unsigned char>(portOrDevice[0])) == 'C' &&
        std::toupper(static_cast<unsigned char>(portOrDevice[1])) == 'O' &&
        std::toupper(static_cast<unsigned char>(portOrDevice[2])) == 'M' && portOrDevice[3] >= '1' &&
        portOrDevice[3] <= '4') {
        return device(portOrDevice[3] - '0');
    }
    return portOrDevice;
}

} // namespace lowband
