// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli write --port DEVICE FILE [--no-backup] [--force-band] [--verify]
// Loads a channel data file, builds the image from its channels and settings
// as the Write command does, reads the radio into a backup, and writes blocks
// 0..122 into the radio over DEVICE (a device path, or COM1..COM4 as setup.ini
// maps them). Exit status 0 only when the radio has taken every block (and,
// with --verify, holds them).
extern const CliCommand kWriteCommand;

} // namespace lowband
