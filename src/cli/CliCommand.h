#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace lowband {

// Exit statuses of lowband-cli.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // a file or the input could not be used
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

// One subcommand: it gets the arguments after its name and writes results to
// `out`, messages to `err`.
using CliCommandFunction = int (*)(std::span<const std::string> args, std::ostream& out, std::ostream& err);

struct CliCommand {
    std::string_view name;
    std::string_view synopsis; // the arguments, as --help shows them
    std::string_view summary;
    CliCommandFunction run;
    std::string_view details = {}; // more lines for COMMAND --help
};

} // namespace lowband
