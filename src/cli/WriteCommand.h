// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// write, restore and recover: one safe write each, of the channels, of a
// backup as stored, and of the backup an unfinished write left.
extern const CliCommand kWriteCommand;
extern const CliCommand kRestoreCommand;
extern const CliCommand kRecoverCommand;

} // namespace lowband
