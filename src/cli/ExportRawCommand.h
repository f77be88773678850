#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli export-raw FILE -o RAW: the 1024 image bytes of a channel data
// file, without its identification record.
int exportRawCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace lowband
