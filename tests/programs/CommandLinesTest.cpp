// SPDX-License-Identifier: GPL-3.0-or-later
// What the three programs do with their command lines, seen from outside.
#include "support/CliRunner.h"
#include "support/TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using ::testing::HasSubstr;

class CommandLinesTest : public ::testing::Test {
protected:
    CliRun run(const std::string& program, const std::vector<std::string>& arguments,
               const QProcessEnvironment& environment = {}) const {
        return testing::runProgram(fs::path(LOWBAND_BIN_DIR) / program, arguments, folder.path(),
                                   folder.path(), environment);
    }

    testing::TestFolder folder{"lowband-command-lines"};
};

struct UnknownOptionCase {
    const char* program;
    std::vector<std::string> arguments;
    const char* told; // after "PROGRAM: " or "PROGRAM COMMAND: "
};

void PrintTo(const UnknownOptionCase& c, std::ostream* out) {
    *out << c.program << " " << c.arguments.front();
}

class UnknownOptionTest : public CommandLinesTest, public ::testing::WithParamInterface<UnknownOptionCase> {};

// One spelling in all three programs, and a group of short options is told by
// its first unknown letter only.
TEST_P(UnknownOptionTest, IsToldInOneSpellingWithExitStatusTwo) {
    const UnknownOptionCase& c = GetParam();
    const CliRun r = run(c.program, c.arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, ::testing::MatchesRegex(std::string(c.program) + "( [a-z]+)?: " + c.told + "\\. See " +
                                               c.program + " (--help|help [a-z]+)\\.\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, UnknownOptionTest,
    ::testing::Values(UnknownOptionCase{"lowband", {"--colour"}, "unknown option --colour"},
                      UnknownOptionCase{"lowband", {"--colour=red"}, "unknown option --colour"},
                      UnknownOptionCase{
                          "lowband-cli", {"show", "radio.dat", "--colour"}, "unknown option --colour"},
                      UnknownOptionCase{"lowband-cli", {"--colour"}, "unknown option --colour"},
                      UnknownOptionCase{"lowband-cli", {"read", "-xo", "radio.dat"}, "unknown option -x"},
                      UnknownOptionCase{"lowband-radio", {"--colour"}, "unknown option --colour"},
                      UnknownOptionCase{"lowband-radio", {"--colour=red"}, "unknown option --colour"}));

// The options every Qt program takes are the desktop program's too.
TEST_F(CommandLinesTest, TheDesktopProgramTakesQtsOwnOptions) {
    const fs::path picture = folder.path() / "window.png";
    const CliRun r = run("lowband", {"-platform", "offscreen", "-style", "fusion", "--reverse", "-geometry",
                                     "800x600", "--grab", picture.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(fs::file_size(picture), 0U);
    // They stay out of its help, which names them as a group.
    const CliRun help = run("lowband", {"--help", "-platform", "offscreen"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_THAT(help.out, HasSubstr("Qt's own options (-platform, -style, -geometry, ...)"));
    EXPECT_THAT(help.out, ::testing::Not(HasSubstr("stylesheet")));
}

// Without a display Qt would abort with a page about plugins.
TEST_F(CommandLinesTest, TheDesktopProgramWithoutADisplaySaysSoInOneLine) {
    QProcessEnvironment noDisplay;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        noDisplay.insert(variable, "");
    }
    const CliRun r = run("lowband", {}, noDisplay);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_THAT(r.err, ::testing::StartsWith("lowband: no display to show the window on"));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// The programs and the printing library find every library they load where
// the system keeps them: no run path, and so no empty entry in one, which
// would make the loader look in whatever folder a program is started from.
TEST_F(CommandLinesTest, NoProgramSearchesTheWorkingFolderForLibraries) {
    for (const char* file : {"lowband", "lowband-cli", "lowband-radio", "liblowband-print.so"}) {
        const CliRun dynamic = testing::runProgram("/usr/bin/readelf", {"-d", (fs::path(LOWBAND_BIN_DIR) / file).string()},
                                                   folder.path(), folder.path());
        ASSERT_EQ(dynamic.exitCode, 0) << file << ": " << dynamic.err;
        EXPECT_THAT(dynamic.out, HasSubstr("(NEEDED)")) << file;
        EXPECT_THAT(dynamic.out, ::testing::Not(HasSubstr("PATH)"))) << file << ":\n" << dynamic.out;
    }
}

} // namespace
} // namespace lowband
