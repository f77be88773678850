// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli ports
// Lists what the Port menu offers: COM1..COM4 with the devices setup.ini maps
// them to, then the serial ports present, by their stable names.
extern const CliCommand kPortsCommand;

} // namespace lowband
