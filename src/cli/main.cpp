// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommandLine.h"
#include "cli/CliCommands.h"
#include "cli/CliEnvironment.h"
#include "cli/CliFiles.h"
#include "lowband/Version.h"
#include "settings/UnknownOption.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int usageError(const std::string& why) {
    std::cerr << "lowband-cli: " << why << " See lowband-cli --help." << std::endl;
    return lowband::kExitUsage;
}

// What went to standard output reached it, or the program fails: a full disk
// or a closed stream must not pass for success.
int checkedOutput(int status, std::string_view command) {
    errno = 0;
    std::cout.flush();
    if (std::cout) {
        return status;
    }
    // A failure in an earlier write has its cause no longer at hand.
    const int error = errno;
    std::cerr << "lowband-cli" << (command.empty() ? "" : " ") << command
              << ": cannot write to standard output"
              << (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string()) << std::endl;
    return status == lowband::kExitSuccess ? lowband::kExitFailure : status;
}

int run(std::vector<std::string> args) {
    using namespace lowband;
    if (args.empty()) {
        std::cerr << cliOverviewHelp(cliCommands());
        return kExitUsage;
    }
    if (args[0] == "--version") {
        std::cout << "lowband-cli " << kVersion << '\n';
        return checkedOutput(kExitSuccess, "");
    }
    if ((args[0] == "--help" || args[0] == "-h" || args[0] == "help") && args.size() == 1) {
        std::cout << cliOverviewHelp(cliCommands());
        return checkedOutput(kExitSuccess, "");
    }
    // "help COMMAND" is "COMMAND --help".
    if (args[0] == "help") {
        if (args.size() > 2) {
            return usageError("help takes one command, not \"" + args[2] + "\".");
        }
        args = {args[1], "--help"};
    }
    const CliCommand* command = findCliCommand(args[0]);
    if (command == nullptr) {
        return usageError(args[0].starts_with("-") ? unknownOptionText(args[0]) + "."
                                                   : "Unknown command \"" + args[0] + "\".");
    }
    const std::optional<CliCommandLine> line =
        CliCommandLine::parse(*command, std::span<const std::string>(args).subspan(1), std::cerr);
    if (!line) {
        return kExitUsage;
    }
    if (line->isSet(kHelpOption.longName)) {
        std::cout << cliCommandHelp(*command);
        return checkedOutput(kExitSuccess, command->name);
    }
    if (const std::optional<std::string> conflict = sameFileConflict(*line)) {
        return cliUsageError(*command, *conflict, std::cerr);
    }
    // Whatever the command, a radio left part-written is told of; recover says it itself.
    if (command->name != "recover") {
        std::ostream quiet(nullptr); // the command warns about its settings itself
        if (const auto notice = CliEnvironment(std::string(command->name), quiet).unfinishedWriteNotice()) {
            std::cerr << "lowband-cli: " << *notice << std::endl;
        }
    }
    return checkedOutput(command->run(*line, std::cout, std::cerr), command->name);
}

} // namespace

int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
