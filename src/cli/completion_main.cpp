// SPDX-License-Identifier: GPL-3.0-or-later
// Writes lowband-cli's bash completion, made from the command table, to
// standard output: the build runs it, the package installs what it wrote.
#include "cli/BashCompletion.h"
#include "cli/CliCommands.h"

#include <iostream>

int main() {
    std::cout << lowband::bashCompletion(lowband::cliCommands()) << std::flush;
    return std::cout ? 0 : 1;
}
