// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli set FILE [--new] [EDITS...]: reads the file (or starts as the
// tool does, with --new), applies the edits in order as the channel table
// applies typing, builds the image and saves the file atomically. Any refused
// edit leaves the file as it was.
extern const CliCommand kSetCommand;

} // namespace lowband
