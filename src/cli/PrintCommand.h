// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace lowband {

// lowband-cli print FILE --pdf OUT.pdf [--dpi N] [--language NAME]
// Prints the channel list of a channel data file into a PDF, drawn exactly as
// the desktop tool prints it, at N dots per inch (600 unless given).
extern const CliCommand kPrintCommand;

class PrintCanvas;

// Prints into the PDF `pdf` at `dpi` through the safe writer: `print` draws on
// the canvas with the date and time to show, and returns why it failed. A
// failure is one line on `err` for `command`. Returns the exit status.
// The drawing code is the printing library's, found from `programDir`.
int printIntoPdf(const std::string& pdf, int dpi, const std::string& command,
                 const std::filesystem::path& programDir, std::ostream& err,
                 const std::function<std::optional<std::string>(PrintCanvas&, const std::string&)>& print);

} // namespace lowband
