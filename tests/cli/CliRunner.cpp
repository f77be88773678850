/*
 * Runs the built command-line tool through the shell in a given folder and hands back its exit
 * code and output. The command line is assembled from quoted words, both streams are redirected to
 * files in that folder, and these are read and then deleted.
 */
#include "CliRunner.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace lowband::testing {
namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    const std::filesystem::path out = folder / ".cli-out";
    const std::filesystem::path err = folder / ".cli-err";
    std::string command = "cd " + ShellQuoted(folder.string()) + " && " +
                          ShellQuoted((std::filesystem::path(LOWBAND_BIN_DIR) / "lowband-cli").string());
    for (const std::string& arg : args) {
        command += " " + ShellQuoted(arg);
    }
    command += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string());
    const int status = std::system(command.c_str());
    CliRun run;
    // Without a normal exit there is no code to read, so -1 is reported.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

} // namespace lowband::testing
