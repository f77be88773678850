// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/RadioEngine.h"
#include "emulator/ReplyFaults.h"
#include "emulator/UnitBytes.h"

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace lowband {

// A command line that cannot be run; what() says which option or argument and why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line of lowband-radio.
struct EmulatorOptions {
    std::optional<std::filesystem::path> image; // memory to start from
    std::optional<std::filesystem::path> save;  // where the memory goes after a write or test mode
    std::optional<std::uint32_t> unit;          // the radio's own bytes from this number
    std::optional<UnitBytes::Alignment> alignment;
    std::optional<std::filesystem::path> link; // a symlink to the pty
    std::optional<std::filesystem::path> log;  // frame log
    bool verbose = false;                      // frame log on stderr
    bool pace = false;                         // 9600 baud both ways
    bool split = false;                        // answers one byte at a time, 2 ms apart
    bool exitAfterWrite = false;
    bool exchangeTimeout = true; // off: an exchange left by the tool waits for ever
    bool help = false;
    bool version = false;
    RadioEngine::Settings radio;
    FaultSettings faults;

    // Throws UsageError.
    static EmulatorOptions parse(std::span<const std::string> arguments);
    static std::string usage();
};

} // namespace lowband
