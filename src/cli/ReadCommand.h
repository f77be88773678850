#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli read --port DEVICE -o FILE
// Reads the radio's 1024 bytes over DEVICE (a device path, or COM1..COM4 as
// setup.ini maps them) and saves them as a channel data file. Exit status 0
// only when the read and the save succeeded.
int readCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace lowband
