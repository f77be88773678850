// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace lowband {

class CliCommandLine;

// The arguments of a channel-list import: IN -o FILE [--base FILE] and, where
// the command takes it, [--band M1..M6] (its option checked by checkBandName).
struct ImportArguments {
    std::string input;
    std::string output;
    std::optional<std::string> base;
    std::optional<int> band;
};
ImportArguments importArguments(const CliCommandLine& line);

} // namespace lowband
