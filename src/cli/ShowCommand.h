#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli show FILE [--json] [--language NAME]: what the main window shows
// after opening the file: the band, the 16 channel rows and the six settings,
// the settings' items in the texts of the language.
int showCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The option list for --help.
extern const char* const kShowCommandDetails;

} // namespace lowband
