// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CliRunner.h"
#include "support/TestFolder.h"

#include "cli/CliCommandLine.h"
#include "cli/CliCommands.h"
#include "files/ChannelDataFile.h"
#include "lowband/Version.h"
#include "radio/RadioImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using ::testing::HasSubstr;

// Runs lowband-cli in-process through runCli, in a test folder that holds one radio.dat saved from
// a default RadioImage, and judges it by exit code, standard output and error text. The help tests
// walk cliCommands(), the same table that names the commands and their options, so a command added
// there is checked without editing the tests. Malformed command lines go through one parameterized
// test that expects exit code 2 and a single error line. The last test starts no command: it
// compares the command table with the roff source of the man page.
class CommandLineTest : public ::testing::Test {
protected:
    // Members are constructed before the constructor body runs, so the folder exists when the file
    // is saved. GoogleTest builds a new fixture for each test, so what one test writes is not
    // there for the next by way of this object.
    CommandLineTest() { ChannelDataFile::save(folder.path() / "radio.dat", RadioImage()); }

    // File names in args can be relative: "radio.dat" is found in the test folder, and an output
    // such as "raw.bin" lands there too.
    CliRun run(const std::vector<std::string>& args) const {
        return testing::runCli(args, folder.path(), folder.path());
    }

    testing::TestFolder folder{"lowband-command-line"};
};

// std::getline drops the line end and adds no empty entry after a final one: "a\nb\n" gives two
// lines. The sizes measured later are therefore those of the text without its newline.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        all.push_back(line);
    }
    return all;
}

TEST_F(CommandLineTest, TheOverviewListsEveryCommandWithinEightyColumns) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const CliCommand* command : cliCommands()) {
        // The newline and two blanks before the name and the blank after it tie the match to an
        // entry of the list. A name that merely appears inside a sentence or begins a longer name
        // does not pass.
        EXPECT_THAT(help.out, HasSubstr("\n  " + std::string(command->name) + " ")) << command->name;
    }
    EXPECT_THAT(help.out, HasSubstr("Exit status: 0 success, 1 the work failed"));
    for (const std::string& line : lines(help.out)) {
        EXPECT_LE(line.size(), kHelpWidth) << line;
    }
    EXPECT_EQ(run({"-h"}).out, help.out);
    EXPECT_EQ(run({"help"}).out, help.out);
    // No arguments at all counts as a wrong call: the text is the same overview, but it goes to
    // the error stream and the exit code is 2, so a script that reads the output gets nothing.
    const CliRun bare = run({});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_EQ(bare.err, help.out);
}

TEST_F(CommandLineTest, HelpCommandIsTheCommandsHelpWithinEightyColumns) {
    for (const CliCommand* command : cliCommands()) {
        const std::string name(command->name);
        // The three spellings "help NAME", "NAME --help" and "NAME -h" must give the same text, so
        // the content is checked once, on the first.
        const CliRun help = run({"help", name});
        EXPECT_EQ(help.exitCode, 0) << name;
        EXPECT_EQ(help.out, run({name, "--help"}).out) << name;
        EXPECT_EQ(help.out, run({name, "-h"}).out) << name;
        EXPECT_THAT(help.out, ::testing::StartsWith("Usage: lowband-cli " + name)) << name;
        EXPECT_THAT(help.out, HasSubstr("Exit status: 0 success")) << name;
        // The options come from the command's own table, so an option whose help text is forgotten
        // fails here.
        for (const CliOption& option : command->options) {
            EXPECT_THAT(help.out, HasSubstr("--" + std::string(option.longName))) << name;
        }
        for (const std::string& line : lines(help.out)) {
            EXPECT_LE(line.size(), kHelpWidth) << name << ": " << line;
        }
    }
}

TEST_F(CommandLineTest, VersionIsTheProjectVersion) {
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("lowband-cli ") + kVersion + "\n");
}

TEST_F(CommandLineTest, AValueAfterEqualsIsTheSameAsTheNextArgument) {
    const CliRun spaced = run({"show", "radio.dat", "--language", "chinese"});
    const CliRun joined = run({"show", "radio.dat", "--language=chinese"});
    EXPECT_EQ(joined.exitCode, 0) << joined.err;
    EXPECT_EQ(joined.out, spaced.out);
    // Guards the comparison above: if --language were ignored, both spellings would still print
    // the same text and the test would prove nothing.
    EXPECT_NE(joined.out, run({"show", "radio.dat", "--language=english"}).out);
}

TEST_F(CommandLineTest, DoubleDashEndsTheOptions) {
    // A file whose name looks like a switch. Its content is that of radio.dat, so the output of
    // both can be compared.
    fs::copy_file(folder.path() / "radio.dat", folder.path() / "--json");
    // After "--" the word --json is the file to show. Were it still taken as the switch, the
    // command would have no file and would fail.
    const CliRun text = run({"show", "--", "--json"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, run({"show", "radio.dat"}).out);
    // Options before the "--" keep working: -o still takes raw.bin as its value, and what follows
    // is the input file.
    const CliRun exported = run({"export-raw", "-o", "raw.bin", "--", "--json"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(fs::file_size(folder.path() / "raw.bin"), RadioImage::kSize);
}

struct WrongLine {
    const char* name;
    // The words after the program name, as run() takes them.
    std::vector<std::string> args;
    // A part of the expected error text, not the whole of it.
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WrongLine.
void PrintTo(const WrongLine& c, std::ostream* out) {
    *out << c.name;
}

class WrongCommandLineTest : public CommandLineTest, public ::testing::WithParamInterface<WrongLine> {};

TEST_P(WrongCommandLineTest, IsExitStatusTwoAndOneLineThatSaysWhereHelpIs) {
    const CliRun r = run(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // One newline means one line: a usage text printed after the error would raise the count.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(GetParam().why));
    // The pointer to help may name a command, as in "help import-raw", or be the general --help.
    // The hyphen in the character class is there for such command names, and the end anchor makes
    // this the last thing printed.
    EXPECT_THAT(r.err, ::testing::ContainsRegex("See lowband-cli (help [a-z-]+|--help)\\.\n$"));
}

// The name of a case becomes part of the test name, so it must be unique and hold only characters
// GoogleTest accepts there. In MissingValue, --port stands last so that no word is left to serve
// as its value.
INSTANTIATE_TEST_SUITE_P(
    Lines, WrongCommandLineTest,
    ::testing::Values(
        WrongLine{"UnknownOption", {"show", "radio.dat", "--colour"}, ": unknown option --colour. See"},
        WrongLine{"UnknownShortOption", {"write", "-x", "radio.dat"}, ": unknown option -x. See"},
        // Of a group, the first unknown letter is named.
        WrongLine{
            "GluedShortOptions", {"read", "--port", "COM1", "-qxyo", "x.dat"}, ": unknown option -x. See"},
        WrongLine{"UnknownGlobalOption", {"--frobnicate"}, "lowband-cli: unknown option --frobnicate. See"},
        WrongLine{"UnknownCommand", {"frobnicate"}, "Unknown command \"frobnicate\""},
        WrongLine{"HelpOfUnknownCommand", {"help", "frobnicate"}, "Unknown command"},
        WrongLine{"ValueOfASwitch", {"show", "radio.dat", "--json=yes"}, "Unexpected value"},
        WrongLine{"MissingValue", {"read", "-o", "x.dat", "--port"}, "Missing value"},
        WrongLine{"TwoFiles", {"show", "radio.dat", "other.dat"}, "Unexpected \"other.dat\""},
        WrongLine{"MissingFile", {"show"}, "FILE is missing"},
        WrongLine{"MissingRequiredOption", {"import-raw", "raw.bin"}, "-o FILE is missing"}),
    [](const ::testing::TestParamInfo<WrongLine>& info) { return info.param.name; });

// Text as roff spells it: every "-" escaped.
std::string roff(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // "export-raw" becomes "export\-raw". Both branches build a std::string because the
        // conditional operator needs one common type.
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    }
    return escaped;
}

// The man page has a section for each command, naming each of its own options
// (the shared ones have theirs).
TEST(CliManPage, DescribesEveryCommandAndOption) {
    // LOWBAND_SOURCE_DIR must be defined by the build as a string literal, since it is joined to
    // the path by literal concatenation.
    std::ifstream in(LOWBAND_SOURCE_DIR "/packaging/man/lowband-cli.1.in");
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as empty text, so this stops the test before it blames
    // the commands.
    ASSERT_FALSE(page.empty());
    for (const CliCommand* command : cliCommands()) {
        const std::size_t start = page.find("\n.SS " + roff(command->name) + " ");
        ASSERT_NE(start, std::string::npos) << command->name;
        // The section ends at the next line that begins with ".S", be it .SS or .SH. Searching
        // from start + 1 steps over its own heading. For the last section find returns npos, and
        // substr cuts the oversized length at the end of the page.
        const std::string section = page.substr(start, page.find("\n.S", start + 1) - start);
        for (const CliOption& option : command->options) {
            const bool shared = option.longName == kQuietOption.longName ||
                                option.longName == kVerboseOption.longName ||
                                option.longName == kPortOption.longName;
            // An option with a short name is looked up by that alone: "-o" is searched as "\-o".
            // The long name is used when there is no short one.
            const std::string call = option.shortName.empty() ? roff("--" + std::string(option.longName))
                                                              : roff("-" + std::string(option.shortName));
            if (!shared) {
                EXPECT_THAT(section, HasSubstr(call)) << command->name;
            }
        }
    }
}

} // namespace
} // namespace lowband
