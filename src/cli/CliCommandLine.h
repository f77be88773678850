// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// The command line of one lowband-cli command, parsed by its option table:
// "--opt value" and "--opt=value", "-o value" and "-ovalue", "-qv" for -q -v,
// "--" ends the options, "-" is an operand (standard input or output).
class CliCommandLine {
public:
    struct GivenOption {
        std::string name; // CliOption::name()
        std::string value;
    };

    // A wrong command line is one line on `err` that names the fault (a
    // sentence) and where help is, and gives nothing.
    static std::optional<CliCommandLine> parse(const CliCommand& command, std::span<const std::string> args,
                                               std::ostream& err);

    bool isSet(std::string_view option) const;
    // The value given last, if the option was given.
    std::optional<std::string> value(std::string_view option) const;
    // Every option given, in the order of the command line.
    const std::vector<GivenOption>& given() const { return given_; }
    const std::vector<std::string>& operands() const { return operands_; }

private:
    std::vector<GivenOption> given_;
    std::vector<std::string> operands_;
};

// A wrong command line found by the command itself (`why`: a sentence), told
// the same way as the parser's faults; gives kExitUsage.
int cliUsageError(const CliCommand& command, std::string_view why, std::ostream& err);

// What "lowband-cli COMMAND --help" prints, and "lowband-cli --help": lines
// of at most kHelpWidth columns.
inline constexpr std::size_t kHelpWidth = 80;
std::string cliCommandHelp(const CliCommand& command);
std::string cliOverviewHelp(std::span<const CliCommand* const> commands);

} // namespace lowband
