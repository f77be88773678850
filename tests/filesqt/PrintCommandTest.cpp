// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ChannelDataFile.h"
#include "radio/ImageTransfer.h"
#include "support/ChannelRow.h"
#include "support/CliRunFixture.h"

#include <QDateTime>
#include <QLocale>
#include <QProcessEnvironment>
#include <QStringList>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace lowband {
namespace {

// Runs the print command of lowband-cli on channel files and judges each run by its exit status,
// its error text and what it leaves in the folder. The fixture saves one valid channel file before
// each test, and the tests then pass bare file names that belong to that folder. Successful runs
// are checked through the PDF itself. Refused runs are checked through a list of the folder that
// leaves the channel file out, or through an older PDF that must keep its contents.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// lowband-cli print on a file of sixteen channels in the run's folder.
class PrintCommandTest : public testing::CliRunFixture {
protected:
    PrintCommandTest() {
        ScreenModel screen;
        // Filling starts at row 1 and ends at kRows - 1; row 0 stays as ScreenModel made it.
        for (int row = 1; row < ChannelTable::kRows; ++row) {
            testing::setChannelRow(screen.table, row, {"36.50000", "36.50000", "67.0", "OFF", "NO", "NO"});
        }
        // The file is saved from a RadioImage, not from the table, so the image has to be built
        // after the last row is set.
        RadioImage image;
        buildImage(screen, image);
        ChannelDataFile::save(folder / "all.dat", image);
    }

    // What the folder holds besides the channel file.
    std::vector<std::string> outputs() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename() != "all.dat") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    // Initialized from the base class's dir before the constructor body runs, which is why the
    // constructor can already save into it.
    std::filesystem::path folder = dir.path().toStdString();
};

TEST_F(PrintCommandTest, WritesThePdfAndNothingElse) {
    const testing::CliRun r = cli({"print", "all.dat", "--pdf", "list.pdf", "--dpi", "300"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A PDF that was not written reads as an empty string, so the comparison fails with a plain
    // message instead of an exception.
    EXPECT_EQ(readText(folder / "list.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(outputs(), std::vector<std::string>{"list.pdf"});
}

TEST_F(PrintCommandTest, AFileThatIsNoChannelDataFileLeavesAnExistingPdfAlone) {
    // Each temporary stream closes at the end of its statement, so both files are complete on disk
    // before the command starts.
    std::ofstream(folder / "list.pdf") << "the old printout";
    std::ofstream(folder / "other.dat") << std::string(1032, 'x');
    const testing::CliRun r = cli({"print", "other.dat", "--pdf", "list.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("other.dat"), std::string::npos) << r.err;
    EXPECT_EQ(readText(folder / "list.pdf"), "the old printout");
}

// The printing library dates the printout, and lowband-cli itself keeps no
// locale: the text is the one the run's locale writes.
TEST_F(PrintCommandTest, DatesThePrintoutAsTheLocaleOfTheRunWritesIt) {
    for (const char* name : {"de_DE", "en_US"}) {
        const QLocale locale(QString::fromLatin1(name));
        const auto now = [&] {
            return locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
        };
        QProcessEnvironment environment;
        environment.insert("LC_ALL", QString::fromLatin1(name) + ".UTF-8");
        // The clock may move on to the next minute during the run. If the run starts at 14:07 and
        // ends at 14:08, either time is a correct printout, so the text is taken on both sides and
        // one match is enough.
        const std::string before = now();
        const testing::CliRun printed =
            testing::runProgram(LOWBAND_BIN_DIR "/lowband-cli", {"print", "all.dat", "--pdf", "list.pdf"},
                                folder, home.path().toStdString(), environment);
        const std::string after = now();
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        // The dash sends the extracted text to standard output, where text.out picks it up.
        const testing::CliRun text =
            testing::runProgram("/usr/bin/pdftotext", {"list.pdf", "-"}, folder, home.path().toStdString());
        ASSERT_EQ(text.exitCode, 0) << text.err;
        EXPECT_THAT(text.out, ::testing::AnyOf(::testing::HasSubstr(before), ::testing::HasSubstr(after)))
            << name;
    }
}

// One refused command line. The message only has to occur somewhere in the error text, so a case
// may give just part of it.
struct UsageCase {
    const char* name;
    QStringList args; // after "print"
    const char* message;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the folder with its valid all.dat from the fixture, so a refusal comes from the arguments
// and not from a missing channel file.
class PrintCommandUsage : public PrintCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(PrintCommandUsage, IsRefusedWithExitStatus2AndWritesNothing) {
    const testing::CliRun r = cli(QStringList{"print"} + GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_TRUE(outputs().empty());
}

// The two dpi cases expect the same message: 20 is a whole number but still refused, and 6OO ends
// in two letters O, so it begins like a number without being one. The last argument turns each
// case's name into part of the test name, where GoogleTest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, PrintCommandUsage,
    ::testing::Values(
        UsageCase{"NoPdf",
                  {"all.dat"},
                  "lowband-cli print: --pdf OUT.pdf is missing. See lowband-cli help print.\n"},
        UsageCase{"NoFile",
                  {"--pdf", "list.pdf"},
                  "lowband-cli print: FILE is missing. See lowband-cli help print.\n"},
        UsageCase{"DpiTooLow", {"all.dat", "--pdf", "list.pdf", "--dpi", "20"}, "--dpi wants a whole number"},
        UsageCase{
            "DpiNotANumber", {"all.dat", "--pdf", "list.pdf", "--dpi", "6OO"}, "--dpi wants a whole number"},
        UsageCase{"UnknownOption",
                  {"all.dat", "--pdf", "list.pdf", "--paper", "A4"},
                  "lowband-cli print: unknown option --paper. See lowband-cli help print.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lowband
