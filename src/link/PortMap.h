// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace lowband {

class IniFile;

// Which device each of the ports COM1..COM4 of the Port menu opens. The
// `ports` section of setup.ini may name them (keys COM1..COM4); a missing or
// empty entry falls back to the usual device for that number.
class PortMap {
public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 4;
    static constexpr std::array<const char*, 4> kDefaultDevices{"/dev/ttyUSB0", "/dev/ttyUSB1",
                                                                "/dev/ttyACM0", "/dev/ttyS0"};

    // The value of a key ("COM1".."COM4") of the ports section, if present.
    using Lookup = std::function<std::optional<std::string>(const std::string& key)>;

    PortMap() = default;
    explicit PortMap(Lookup lookup) : lookup_(std::move(lookup)) {}
    // The ports section of a settings file as it is now: its four entries
    // are taken, not the file, which may be large.
    static PortMap fromSettings(const IniFile& settings);

    // The device of port 1..4; throws std::out_of_range for another number.
    std::string device(int portNumber) const;
    // "COM1".."COM4" (any case) as the map says; anything else is a device path.
    std::string resolve(const std::string& portOrDevice) const;

    static std::string portName(int portNumber) { return "COM" + std::to_string(portNumber); }

private:
    Lookup lookup_;
};

} // namespace lowband
