#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli set FILE [--new] [EDITS...]: reads the file (or starts as the
// tool does, with --new), applies the edits in order as the channel table
// applies typing, builds the image and saves the file atomically. Any refused
// edit leaves the file as it was.
int setCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The option list for --help.
extern const char* const kSetCommandDetails;

} // namespace lowband
