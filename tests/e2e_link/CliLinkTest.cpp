// SPDX-License-Identifier: GPL-3.0-or-later
// lowband-cli read and write against lowband-radio on a pseudo-terminal.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "files/ChannelDataFile.h"
#include "radio/ImageTransfer.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"
#include "support/CliRunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace lowband::testing {
namespace {

// Runs the command-line tool against an emulated radio on a pseudo-terminal and compares exit
// code, standard output, standard error and the files left behind. A test that needs given
// contents saves an image file, starts the emulator with it, and hands the emulator's path to the
// tool as its port. Results are judged from outside: by loading the files that the tool or the
// emulator saved, and by picking progress lines out of standard error. Expected messages are
// looked up in the same language file for all tests, so most checks follow its wording. The usage
// cases at the end need no emulator, as their commands are incomplete or have a word too many.
class CliLinkTest : public CliRunFixture {
protected:
    CliLinkTest() {
        texts = LanguageTexts::fromFile(IniFile::load(std::filesystem::path(LOWBAND_BIN_DIR) / "english.ini"),
                                        "english");
    }

    // The progress lines of `err`: those that start with the label of
    // `labelKey` (and the one space after it, the label's own or one added).
    std::vector<std::string> progressLines(const std::string& err, const char* labelKey) const {
        // A label may or may not end in a space. One is taken off here and one put back in the
        // comparison, so both kinds match the same lines and the count begins right after it.
        std::string label = texts.text(labelKey);
        if (!label.empty() && label.back() == ' ') {
            label.pop_back();
        }
        std::vector<std::string> found;
        std::istringstream in(err);
        // Lines are split at newlines only. Counts that were overwritten with carriage returns
        // would stay together in one string and not equal the expected list.
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with(label + " ")) {
                found.push_back(line.substr(label.size() + 1));
            }
        }
        return found;
    }

    // What a pipe or a file gets: a line every 16 blocks and one at the end.
    static std::vector<std::string> everySixteenth(int blocks) {
        std::vector<std::string> counts;
        // The bound is strict so that a total divisible by 16 is not listed twice: 128 gives 16 to
        // 112 and then 128 from the line after the loop. 123 gives 16 to 112 and then 123, so both
        // lists have eight entries.
        for (int done = 16; done < blocks; done += 16) {
            counts.push_back(std::to_string(done) + "/" + std::to_string(blocks));
        }
        counts.push_back(std::to_string(blocks) + "/" + std::to_string(blocks));
        return counts;
    }

    LanguageTexts texts;
};

// A memory of the emulator's own kind, with one channel more than its default.
RadioImage radioMemory() {
    // The alignment bytes run from 0x70 to 0x7F, which tells them from the zeros that the write
    // test puts into its file.
    return bandM1Memory({"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}, 0x70);
}

TEST_F(CliLinkTest, ReadSavesTheRadiosMemory) {
    const RadioImage memory = radioMemory();
    ChannelDataFile::save(file("radio.dat"), memory);
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", QString::fromStdString(file("radio.dat"))});

    // The file name is passed through -o, and the same name is expected back on standard output.
    const CliRun r = cli({"read", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("read.dat"))});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Standard output has the result alone; progress and messages go to standard
    // error, and neither has a carriage return when it is no terminal.
    EXPECT_EQ(r.out, file("read.dat") + "\n");
    // The memory read is kept as a backup too, as the window keeps its reads.
    const std::string kept = texts.text("MsgoperatingSuccess") + "\nBackup of the radio kept in ";
    // The backup's path is cut out of the message: it starts after the kept text and runs to the
    // end of standard error, less one character for the final newline. This holds only while the
    // path is the last thing printed; text after it would become part of the path and fail the
    // checks below.
    const auto at = r.err.find(kept);
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::string backup = r.err.substr(at + kept.size(), r.err.size() - at - kept.size() - 1);
    EXPECT_EQ(std::filesystem::path(backup).parent_path(),
              std::filesystem::path(home.path().toStdString()) / ".local/share/lowband/backups");
    EXPECT_EQ(ChannelDataFile::load(backup), memory);
    // A read covers all 128 blocks, the alignment bytes included, so the last count is 128/128.
    EXPECT_EQ(progressLines(r.err, "ReadProcess"), everySixteenth(128)) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    EXPECT_EQ(ChannelDataFile::load(file("read.dat")), memory);

    // The same emulator is read a second time, now without a backup and with "-" in place of a
    // file name.
    const CliRun toStandardOutput =
        cli({"read", "--no-backup", "--port", QString::fromStdString(radio.path()), "-o", "-"});
    ASSERT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.err;
    EXPECT_EQ(toStandardOutput.err.find("Backup of the radio kept"), std::string::npos)
        << toStandardOutput.err;
    // The folder still holds one entry, the backup of the first read. The distance between the two
    // iterators counts the directory's entries.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(backup).parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(CliLinkTest, WriteSendsBlocks0To122OfTheBuiltImageOnly) {
    const RadioImage before = radioMemory();
    ChannelDataFile::save(file("radio.dat"), before);
    // What is written: other channels and an alignment area of its own, which must not reach the radio.
    RadioImage written = before;
    ScreenModel screen;
    showImage(written, screen);
    setChannelRow(screen.table, 2, {"37.12500", "38.00000", "67.0", "D023N", "YES", "NO"});
    buildImage(screen, written);
    // Address 123 * 8 = 984 begins block 123, so blocks 123 to 127 become zero. The loop comes
    // after buildImage, so nothing built there remains. The radio holds other values at its
    // alignment bytes, and a block sent by mistake would show in the comparison at the end.
    for (std::size_t a = 123 * 8; a < RadioImage::kSize; ++a) {
        written[a] = 0x00;
    }
    ChannelDataFile::save(file("edited.dat"), written);

    // The emulator ends by itself after the write, and its exit is the sign that the saved file
    // can be read.
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR,
                               {"--image", QString::fromStdString(file("radio.dat")), "--save",
                                QString::fromStdString(file("saved.dat")), "--exit-after-write"});
    const CliRun r = cli({"write", "--port", QString::fromStdString(radio.path()),
                          QString::fromStdString(file("edited.dat"))});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Only the end is compared, because the progress lines come before it.
    EXPECT_THAT(r.err, ::testing::EndsWith(texts.text("MsgoperatingSuccess") + "\n"));
    // A write counts 123 blocks, not 128: after 112/123 the next line is 123/123.
    EXPECT_EQ(progressLines(r.err, "WriteProcess"), everySixteenth(123)) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;

    // The saved file is loaded only after the process has ended; loading it earlier could find it
    // missing or incomplete.
    ASSERT_TRUE(runEventLoopUntil([&] { return !radio.running(); }, 5000)) << "the emulator saves and exits";
    const RadioImage saved = ChannelDataFile::load(file("saved.dat"));
    ScreenModel shown;
    // The expected image is the file's image shown on a screen model and built again, since that
    // is what gets sent. It starts as a copy because buildImage writes into an image that already
    // has contents.
    RadioImage expected = written;
    showImage(written, shown);
    buildImage(shown, expected);
    // Blocks 0 to 122 must come from the built image, and 123 to 127 must be as they were before
    // the write.
    for (int k = 0; k < 128; ++k) {
        EXPECT_TRUE(std::ranges::equal(saved.block(k), (k <= 122 ? expected : before).block(k)))
            << "block " << k;
    }
}

TEST_F(CliLinkTest, QuietHasNoProgressAndVerboseHasEveryFrame) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    const QString port = QString::fromStdString(radio.path());
    const QString quietFile = QString::fromStdString(file("quiet.dat"));
    // Read, write (with its backup) and verify say nothing but errors.
    for (const QStringList& args : {QStringList{"read", "-q", "--port", port, "-o", quietFile},
                                    QStringList{"write", "--quiet", "--port", port, quietFile},
                                    QStringList{"verify", "-q", "--port", port, quietFile}}) {
        // The order of the three commands matters: the read creates the file that the write sends
        // and the verify compares. The radio therefore gets back its own contents.
        const CliRun quiet = cli(args);
        ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
        EXPECT_EQ(quiet.err, "") << args.join(' ').toStdString();
    }

    const CliRun verbose =
        cli({"read", "--verbose", "--port", port, "-o", QString::fromStdString(file("verbose.dat"))});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    // Lines with > are bytes sent and lines with < are bytes received. Nothing may be printed
    // before the first frame.
    EXPECT_THAT(verbose.err, ::testing::StartsWith("> 02 50 52 4F 47 52 41 4D\n< 06\n> 02\n"));
    // 03 F8 is 1016 = 127 * 8, the address of the last block, so the trace reaches the end of the
    // read.
    EXPECT_THAT(verbose.err, ::testing::HasSubstr("\n> 52 03 F8 08\n< 57 03 F8 08"));
    // Progress lines stay whole among the frames, and progressLines skips the frames because they
    // lack the label.
    EXPECT_EQ(progressLines(verbose.err, "ReadProcess"), everySixteenth(128));
}

// Errors of the port and the line start with the command, in the tool's words.
TEST_F(CliLinkTest, APortThatIsNoSerialDeviceIsSaidSo) {
    // The stream is a temporary, so the file is closed and its text written before the tool runs.
    std::ofstream(file("plain.txt")) << "not a port";
    std::filesystem::create_directory(file("folder"));
    for (const char* name : {"plain.txt", "folder"}) {
        const CliRun r = cli({"read", "--port", QString::fromStdString(file(name)), "-o",
                              QString::fromStdString(file("never.dat"))});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "lowband-cli read: " + texts.text("MsgComError") + " (" + file(name) +
                             ": not a serial port) " + texts.text("DoctorCanTell") + "\n");
    }
}

TEST_F(CliLinkTest, SilentRadioFailsWithTheNoAnswerText) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--silent"});
    const CliRun r = cli({"read", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("never.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(texts.text("connError")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(radio.path()), std::string::npos) << r.err;
    // A failed read must leave no file at all, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(file("never.dat")));
}

TEST_F(CliLinkTest, HangUpMidReadFailsAndSavesNothing) {
    // The line drops at block 40 of 128, when part of the memory has already been received.
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--hangup-after-block", "40"});
    const CliRun r = cli({"read", "-q", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("never.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    // The whole of standard error is compared, which is possible because -q drops the progress
    // lines. The message ends with the cause, without the pointer to the doctor that an unusable
    // port gets.
    EXPECT_EQ(r.err, "lowband-cli read: " + texts.text("connError") + " (" + radio.path() + ": " +
                         texts.text("LineDeviceGone") + ")\n");
    EXPECT_FALSE(std::filesystem::exists(file("never.dat")));
}

TEST_F(CliLinkTest, MissingDeviceIsNamedWithTheCause) {
    const CliRun r =
        cli({"read", "--port", "/dev/lowband-absent", "-o", QString::fromStdString(file("x.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(texts.text("MsgComError")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/dev/lowband-absent: no such device"), std::string::npos) << r.err;
}

TEST_F(CliLinkTest, ReadIntoAMissingFolderStopsBeforeTheRadioIsRead) {
    // The radio is silent on purpose: had the tool tried to talk to it, the no-answer text would
    // appear. Its absence below shows that the folder was checked first.
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--silent"});
    const CliRun r = cli({"read", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("no-such-folder/read.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no-such-folder"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(texts.text("connError")), std::string::npos) << "no exchange was started";
}

TEST_F(CliLinkTest, PortNamesComeFromThePortsSection) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    std::filesystem::create_directories(home.path().toStdString() + "/lowband");
    IniFile settings;
    // The name COM2 is a key of the ports section and the emulator's path its value. The file must
    // be saved before the tool starts, as the name means nothing to it otherwise.
    settings.writeString("ports", "COM2", radio.path());
    settings.save(home.path().toStdString() + "/lowband/setup.ini");

    const CliRun r = cli({"read", "--port", "COM2", "-o", QString::fromStdString(file("read.dat"))});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(file("read.dat")));
}

// The `why` text is the sentence between the command's name and the pointer to its help.
struct UsageCase {
    const char* name;
    QStringList arguments;
    std::string why;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class CliUsageTest : public CliLinkTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, IncompleteCommandsExplainTheirUse) {
    const CliRun r = cli(GetParam().arguments);
    // Wrong usage ends with 2, while the port and line failures above end with 1.
    EXPECT_EQ(r.exitCode, 2);
    // For ReadWithoutPort this is "lowband-cli read: --port DEVICE is missing. See lowband-cli
    // help read."
    EXPECT_EQ(r.err, "lowband-cli " + GetParam().arguments.front().toStdString() + ": " + GetParam().why +
                         " See lowband-cli help " + GetParam().arguments.front().toStdString() + ".\n");
}

// The case names become part of the test names, so they must be unique and have only letters,
// digits and underscores. In WriteWithTwoFiles "a" is taken as the file, which leaves "b" as the
// unexpected word.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliUsageTest,
    ::testing::Values(UsageCase{"ReadWithoutFile", {"read", "--port", "COM1"}, "-o FILE is missing."},
                      UsageCase{"ReadWithoutPort", {"read", "-o", "x.dat"}, "--port DEVICE is missing."},
                      UsageCase{"WriteWithoutFile", {"write", "--port", "COM1"}, "FILE is missing."},
                      UsageCase{
                          "WriteWithTwoFiles", {"write", "--port", "COM1", "a", "b"}, "Unexpected \"b\"."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lowband::testing
