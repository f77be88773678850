#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli import-raw RAW -o FILE: a raw 1024-byte memory dump becomes a
// channel data file (the bytes as they are, then the identification record).
int importRawCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace lowband
