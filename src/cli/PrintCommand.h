#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli print FILE --pdf OUT.pdf [--dpi N] [--language NAME]
// Prints the channel list of a channel data file into a PDF, drawn exactly as
// the desktop tool prints it, at N dots per inch (600 unless given).
int printCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The option list for --help.
extern const char* const kPrintCommandDetails;

} // namespace lowband
