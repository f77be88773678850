// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

#include <span>
#include <string_view>

namespace lowband {

// Every subcommand, in the order --help lists them.
std::span<const CliCommand* const> cliCommands();

const CliCommand* findCliCommand(std::string_view name);

} // namespace lowband
