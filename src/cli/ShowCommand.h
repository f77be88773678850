#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli show FILE [--json]: what the main window shows after opening the
// file: the band, the 16 channel rows and the six settings.
int ShowCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace lowband
