// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

#include <span>
#include <string>

namespace lowband {

// The bash completion of lowband-cli, made from its command table: the
// commands, each command's options, and for a value or an operand what it
// names: a port (from "lowband-cli ports"), a file by its extension (FILE is a
// channel data file, OUT.pdf a PDF, RAW any file), a band, YES or NO.
std::string bashCompletion(std::span<const CliCommand* const> commands);

} // namespace lowband
