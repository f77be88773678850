// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommandLine.h"
#include "cli/CliCommands.h"
#include "cli/CliEnvironment.h"
#include "lowband/Version.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

int usageError(const std::string& why) {
    std::cerr << "lowband-cli: " << why << " See lowband-cli --help." << std::endl;
    return lowband::kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    using namespace lowband;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << cliOverviewHelp(cliCommands());
        return kExitUsage;
    }
    if (args[0] == "--version") {
        std::cout << "lowband-cli " << kVersion << std::endl;
        return kExitSuccess;
    }
    if ((args[0] == "--help" || args[0] == "-h" || args[0] == "help") && args.size() == 1) {
        std::cout << cliOverviewHelp(cliCommands());
        return kExitSuccess;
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
        return usageError((args[0].starts_with("-") ? "Unknown option \"" : "Unknown command \"") + args[0] +
                          "\".");
    }
    const std::optional<CliCommandLine> line =
        CliCommandLine::parse(*command, std::span<const std::string>(args).subspan(1), std::cerr);
    if (!line) {
        return kExitUsage;
    }
    if (line->isSet(kHelpOption.longName)) {
        std::cout << cliCommandHelp(*command);
        return kExitSuccess;
    }
    // Whatever the command, a radio left part-written is told of; recover says it itself.
    if (command->name != "recover") {
        std::ostream quiet(nullptr); // the command warns about its settings itself
        if (const auto notice = CliEnvironment(std::string(command->name), quiet).unfinishedWriteNotice()) {
            std::cerr << "lowband-cli: " << *notice << std::endl;
        }
    }
    return command->run(*line, std::cout, std::cerr);
}
