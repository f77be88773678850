// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace lowband {

class CliCommandLine;

// The arguments of a channel-list import: IN -o FILE [--base FILE] and, where
// the command takes it, [--band M1..M6]. A band that is none is a wrong
// command line, told as the parser tells its own.
struct ImportArguments {
    std::string input;
    std::string output;
    std::optional<std::string> base;
    std::optional<int> band;
};
std::optional<ImportArguments> importArguments(const CliCommandLine& line, const CliCommand& command,
                                               std::ostream& err);

} // namespace lowband
