// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/RadioEngine.h"

#include <ostream>
#include <string>
#include <vector>

namespace lowband {

// One line per frame the radio received: its bytes in hexadecimal, two spaces
// and a short name, for example "52 00 10 08  read block 2".
class FrameLog {
public:
    explicit FrameLog(std::vector<std::ostream*> sinks) : sinks_(std::move(sinks)) {}

    void write(const RadioEngine::Frame& frame);

    static std::string line(const RadioEngine::Frame& frame);

private:
    std::vector<std::ostream*> sinks_;
};

} // namespace lowband
