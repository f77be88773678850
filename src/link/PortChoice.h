// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace lowband {

// The serial port chosen in the Port menu.
class PortChoice {
public:
    virtual ~PortChoice() = default;

    // 1..4: COM1..COM4.
    virtual int portNumber() const = 0;
    // The device the chosen port opens, from the ports of setup.ini.
    virtual std::string portDevice() const = 0;
};

} // namespace lowband
