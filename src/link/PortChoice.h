// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace lowband {

// The serial port chosen in the Port menu.
class PortChoice {
public:
    virtual ~PortChoice() = default;

    // Called once as each exchange starts, before the questions below: a
    // choice kept in a file reads it anew then, so that a change made while
    // the tool runs counts from the next exchange.
    virtual void exchangeStarting() {}

    // 1..4: COM1..COM4.
    virtual int portNumber() const = 0;
    // The device the chosen port opens, from the ports of setup.ini.
    virtual std::string portDevice() const = 0;
};

} // namespace lowband
