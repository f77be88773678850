// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli print FILE --pdf OUT.pdf [--dpi N] [--language NAME]
// Prints the channel list of a channel data file into a PDF, drawn exactly as
// the desktop tool prints it, at N dots per inch (600 unless given).
extern const CliCommand kPrintCommand;

} // namespace lowband
