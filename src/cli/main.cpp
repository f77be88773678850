#include "cli/CliCommands.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

void printHelp(std::ostream& out) {
    out << "usage: lowband-cli COMMAND [ARGUMENTS]\n"
           "       lowband-cli COMMAND --help\n\n"
           "Commands:\n";
    const auto call = [](const lowband::CliCommand& command) {
        return std::string(command.name) + " " + std::string(command.synopsis);
    };
    std::size_t width = 0;
    for (const lowband::CliCommand& command : lowband::cliCommands()) {
        width = std::max(width, call(command).size());
    }
    for (const lowband::CliCommand& command : lowband::cliCommands()) {
        out << "  " << call(command) << std::string(width + 2 - call(command).size(), ' ') << command.summary
            << "\n";
    }
    out << "\nExit status: 0 done, 1 a file or the input could not be used, 2 wrong command line.\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printHelp(std::cerr);
        return lowband::kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(std::cout);
        return lowband::kExitSuccess;
    }
    const lowband::CliCommand* command = lowband::findCliCommand(args[0]);
    if (command == nullptr) {
        std::cerr << "lowband-cli: unknown command \"" << args[0]
                  << "\"; lowband-cli --help lists the commands\n";
        return lowband::kExitUsage;
    }
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        std::cout << "usage: lowband-cli " << command->name << " " << command->synopsis << "\n"
                  << command->summary << "\n"
                  << command->details;
        return lowband::kExitSuccess;
    }
    return command->run(std::span<const std::string>(args).subspan(1), std::cout, std::cerr);
}
