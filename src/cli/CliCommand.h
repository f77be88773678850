// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliOption.h"

#include <iosfwd>
#include <span>
#include <string_view>

namespace lowband {

class CliCommandLine;

// Exit statuses of all three programs.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // the work failed: a file, the device or the radio
inline constexpr int kExitUsage = 2;   // the command line itself is wrong
// A run a signal stopped: this and the signal's number, as shells report such an end.
inline constexpr int kSignalStatusBase = 128;

// One subcommand: it gets its parsed command line and writes results to
// `out`, messages to `err`.
using CliCommandFunction = int (*)(const CliCommandLine& line, std::ostream& out, std::ostream& err);

struct CliCommand {
    std::string_view name;
    std::string_view operands; // "FILE", "RAW": one word per operand, all required
    std::string_view summary;
    std::span<const CliOption> options;
    CliCommandFunction run;
    std::string_view details = {}; // a paragraph for COMMAND --help
};

} // namespace lowband
