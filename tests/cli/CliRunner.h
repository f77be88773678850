#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lowband::testing {

// The outcome of one run of the built lowband-cli.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs lowband-cli with `args` in `folder`, capturing both output streams.
CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& folder);

} // namespace lowband::testing
