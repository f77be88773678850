// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli read --port DEVICE -o FILE
// Reads the radio's 1024 bytes over DEVICE (a device path, or COM1..COM4 as
// setup.ini maps them) and saves them as a channel data file. Exit status 0
// only when the read and the save succeeded.
extern const CliCommand kReadCommand;

} // namespace lowband
