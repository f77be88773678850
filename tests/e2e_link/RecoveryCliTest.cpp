// SPDX-License-Identifier: GPL-3.0-or-later
// lowband-cli restore, recover, the checks before a write and before a read,
// and diff and verify over the whole memory, against lowband-radio.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "files/ChannelDataFile.h"
#include "radio/ValueEncodings.h"
#include "support/CliRunFixture.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lowband::testing {
namespace {

// Runs lowband-cli as a user would and checks its exit code, its messages and the bytes that end
// up in the radio. A typical test stores an image in a file, starts an emulator on a pty, runs one
// or more commands against its path, and compares the memory the emulator saved with the images it
// was made from. The home folder is state shared between the commands of a test: a killed write
// leaves its entry there, and recover picks it up from there. The emulator's frame log shows
// whether anything was sent at all.
class RecoveryCliTest : public CliRunFixture {
protected:
    // Members are initialised before the constructor's body runs, so radioMemory, though declared
    // further down, is complete when it is saved.
    RecoveryCliTest() { ChannelDataFile::save(file("radio.dat"), radioMemory); }

    QString path(const char* name) const { return QString::fromStdString(file(name)); }
    // Lies under the test's own home folder, so an entry is seen by the commands of the same test
    // and not by the user's own program.
    std::filesystem::path unfinishedEntry() const {
        return std::filesystem::path(home.path().toStdString()) / ".local/state/lowband/unfinished-write.ini";
    }
    // The file the emulator saved, once it has (it exits after the write's last block).
    RadioImage savedAfterExit(RadioEmulatorProcess& radio, const char* name) {
        // Needs an emulator started with --exit-after-write; any other would stay up until the
        // timeout. EXPECT is used because the function returns a value, and gtest's ASSERT macros
        // need a void function.
        EXPECT_TRUE(runEventLoopUntil([&] { return !radio.running(); }, 10000))
            << "the emulator saves and exits";
        return ChannelDataFile::load(file(name));
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string logOf(const std::string& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    RadioImage radioMemory = bandM1Memory({"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}, 0x70);
};

// Bytes in every place no screen shows: blocks 0 and 1, each channel's closing
// bytes, the filler and channel numbers (0x218..0x28F), the rest of the
// settings and band blocks.
RadioImage withHiddenBytes(RadioImage memory) {
    // The image is passed by value, so the caller's own stays as it was. Each place gets a pattern
    // of its own, so a byte that is lost or shifted shows up in the comparison; here 0x000 to
    // 0x00F become 0xA0 to 0xAF.
    for (std::size_t a = 0x000; a < 0x010; ++a) {
        memory[a] = static_cast<std::uint8_t>(0xA0 + a);
    }
    for (int channel = 1; channel <= RadioImage::kChannelCount; ++channel) {
        // A channel takes two blocks of 8 bytes and channelBlock gives the first. Channel 1 begins
        // at 2 * 8 = 0x010, so its closing bytes are 0x01D to 0x01F and get 0x31, 0x51 and 0x71.
        const std::size_t at = static_cast<std::size_t>(channelBlock(channel)) * RadioImage::kBlockSize;
        memory[at + 13] = static_cast<std::uint8_t>(0x30 + channel);
        memory[at + 14] = static_cast<std::uint8_t>(0x50 + channel);
        memory[at + 15] = static_cast<std::uint8_t>(0x70 + channel);
    }
    for (std::size_t a = 0x218; a < 0x290; ++a) {
        // The cast keeps the low byte: 0x218 * 7 is 0xEA8, stored as 0xA8, and the next byte is
        // 0xAF. No value repeats within these 120 bytes.
        memory[a] = static_cast<std::uint8_t>(a * 7);
    }
    for (std::size_t a = 0x3C4; a < 0x3D0; ++a) {
        // a % 16 runs from 4 to 15, giving 0xC4 to 0xCF.
        memory[a] = static_cast<std::uint8_t>(0xC0 + a % 16);
    }
    // 0x3D0 / 8 is 122, so these two bytes lie in the last block that a write sends.
    memory[0x3D0] = 0x12;
    memory[0x3D1] = 0x34;
    return memory;
}

// A restore has to copy the backup's bytes as they stand. Building the memory anew from the
// channels would lose the hidden bytes, and an image without channels must not be turned away as
// empty.
TEST_F(RecoveryCliTest, RestoreWritesBlocks0To122ByteForByteAlsoOfARadioWithNoChannel) {
    RadioImage blank = radioMemory;
    for (int channel = 1; channel <= RadioImage::kChannelCount; ++channel) {
        // Fills the first block of each channel, which holds the receive frequency, so that no
        // channel is left in use.
        std::ranges::fill(blank.block(channelBlock(channel)), 0xFF);
    }
    const struct {
        const char* name;
        RadioImage backup;
    } cases[] = {{"with a channel", withHiddenBytes(bandM1Memory(
                                        {"37.12500", "38.00000", "D023N", "67.0", "YES", "NO"}, 0x20))},
                 {"with no channel", withHiddenBytes(blank)}};
    // Each case gets a fresh emulator but the same file names. In the second round saved.dat from
    // the first is still there, so waiting for the emulator to exit, not for the file to exist, is
    // what makes the loaded bytes the new ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelDataFile::save(file("backup.dat"), c.backup);
        RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("radio.dat"), "--save",
                                                     path("saved.dat"), "--exit-after-write"});
        const CliRun r = cli({"restore", "--port", QString::fromStdString(radio.path()), path("backup.dat")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("Backup of the radio kept in "), std::string::npos) << r.err;
        const RadioImage saved = savedAfterExit(radio, "saved.dat");
        for (int k = 0; k < 128; ++k) {
            // The alignment in blocks 123 to 127 must still be the radio's own, not the backup's.
            EXPECT_TRUE(std::ranges::equal(saved.block(k), (k <= 122 ? c.backup : radioMemory).block(k)))
                << "block " << k;
        }
    }
}

// Goes through the whole course of a broken write: kill it part-way, see that the radio holds a
// mix, see the notice from another command, recover, and see that nothing is left to recover. The
// emulator has no --exit-after-write because it must answer all these exchanges in turn.
TEST_F(RecoveryCliTest, AWriteKilledMidBlocksIsRecoveredByteForByte) {
    const RadioImage edited = bandM1Memory({"37.12500", "38.00000", "67.0", "OFF", "YES", "NO"}, 0x20);
    ChannelDataFile::save(file("edited.dat"), edited);
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--pace", "--image", path("radio.dat"), "--save",
                                                 path("saved.dat"), "--log", path("frames.log")});
    const QString port = QString::fromStdString(radio.path());

    // Started by hand instead of through cli(), because the test has to go on while the write runs
    // in order to kill it. It gets the test's home folder, so its entry lands where the later
    // commands look.
    QProcess writer;
    writer.setProcessEnvironment(homeEnvironment(home.path().toStdString()));
    writer.setWorkingDirectory(dir.path());
    writer.start(LOWBAND_BIN_DIR "/lowband-cli", {"write", "--port", port, path("edited.dat")});
    ASSERT_TRUE(writer.waitForStarted(5000));
    QByteArray err;
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            // Each read gives only the new output, so the pieces are joined: the progress text
            // might otherwise be split between two of them.
            err += writer.readAllStandardError();
            return err.contains("Writing block 32/123");
        },
        20000))
        << err.toStdString();
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(5000));
    // SIGKILL cannot be caught, so the writer had no chance to leave a note on its way out. The
    // entry must have been stored while the write was still running.
    ASSERT_TRUE(std::filesystem::exists(unfinishedEntry()));

    // The radio holds a mix now; it gives up the abandoned exchange after a second of silence.
    ASSERT_TRUE(runEventLoopUntil(
        [&] { return logOf(file("frames.log")).find("exchange timed out") != std::string::npos; }, 10000));

    // The radio took the first blocks: channel 1 is the new one.
    const CliRun read = cli({"read", "--no-backup", "--port", port, "-o", path("mixed.dat")});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const RadioImage mixed = ChannelDataFile::load(file("mixed.dat"));
    EXPECT_TRUE(std::ranges::equal(mixed.block(channelBlock(1)), edited.block(channelBlock(1))));
    // Channel 1 is already the new one while the image as a whole is not the old one: the state
    // that recover has to undo.
    EXPECT_NE(mixed, radioMemory);

    // Any command says so, in one line.
    const CliRun diff = cli({"diff", path("radio.dat"), path("radio.dat")});
    // A file compared with itself gives 0, and the notice about the unfinished write must not
    // change that exit code.
    EXPECT_EQ(diff.exitCode, 0) << diff.err;
    EXPECT_NE(diff.err.find("did not finish: lowband-cli recover puts back its memory from "),
              std::string::npos)
        << diff.err;
    EXPECT_EQ(std::count(diff.err.begin(), diff.err.end(), '\n'), 1) << diff.err;

    // Neither port nor file is given: recover takes both from the entry.
    const CliRun recover = cli({"recover"});
    ASSERT_EQ(recover.exitCode, 0) << recover.err;
    EXPECT_FALSE(std::filesystem::exists(unfinishedEntry()));
    ASSERT_TRUE(runEventLoopUntil([&] { return std::filesystem::exists(file("saved.dat")); }, 5000));
    // The whole image can be compared here, since the broken write left the alignment alone and
    // recover puts back the radio's own earlier memory.
    EXPECT_EQ(ChannelDataFile::load(file("saved.dat")), radioMemory);

    const CliRun again = cli({"recover"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.err, "No write into the radio is left unfinished.\n");
}

TEST_F(RecoveryCliTest, WriteOfAChannelAt50MHzOnAnM1RadioIsRefusedNamingChannelAndFieldUnlessForced) {
    // Channel 1 receives on 50.00000 MHz, outside the band's 35 to 38.9875 MHz, while its other
    // frequency lies inside it. Only the receive field should be named.
    const RadioImage edited = bandM1Memory({"50.00000", "36.50000", "OFF", "OFF", "NO", "NO"}, 0x70);
    ChannelDataFile::save(file("edited.dat"), edited);
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("radio.dat"), "--save", path("saved.dat"),
                                                 "--exit-after-write", "--log", path("frames.log")});
    const QString port = QString::fromStdString(radio.path());

    const CliRun refused = cli({"write", "--port", port, path("edited.dat")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Give --force to write anyway."), std::string::npos) << refused.err;
    EXPECT_NE(
        refused.err.find("  channel 1 receive frequency: 50.00000 MHz lies outside M1:35-38.9875 MHz\n"),
        std::string::npos)
        << refused.err;
    EXPECT_EQ(logOf(file("frames.log")), "") << "refused before the port is opened";

    // The same emulator serves both runs: it exits after a write, and the refused one sent
    // nothing.
    const CliRun forced = cli({"write", "--force", "--port", port, path("edited.dat")});
    ASSERT_EQ(forced.exitCode, 0) << forced.err;
    const RadioImage saved = savedAfterExit(radio, "saved.dat");
    // The first four bytes of the channel's first block are the receive frequency, 00 00 00 05 for
    // 50.00000.
    EXPECT_EQ(bcdToCellText(saved.block(channelBlock(1)).subspan<0, 4>()), "50.00000");
}

TEST_F(RecoveryCliTest, DiffComparesTheAlignmentAndExitsAsDiffDoes) {
    RadioImage other = radioMemory;
    // Both bytes lie in block 126, beyond the blocks a write sends, yet diff has to report them.
    // Arithmetic on bytes gives an int, hence the cast back.
    other[0x3F0] = static_cast<std::uint8_t>(radioMemory[0x3F0] - 2);
    other[0x3F5] = static_cast<std::uint8_t>(radioMemory[0x3F5] + 1);
    ChannelDataFile::save(file("other.dat"), other);

    const CliRun differ = cli({"diff", path("radio.dat"), path("other.dat")});
    EXPECT_EQ(differ.exitCode, 1) << differ.err;
    const std::string power = "alignment Battery alarm level (3F0): " + std::to_string(radioMemory[0x3F0]) +
                              " -> " + std::to_string(other[0x3F0]);
    EXPECT_NE(differ.out.find("The files differ in 2 places:"), std::string::npos) << differ.out;
    EXPECT_NE(differ.out.find(power), std::string::npos) << differ.out;
    EXPECT_NE(differ.out.find("alignment DCS deviation, wide (3F5): "), std::string::npos) << differ.out;

    const CliRun same = cli({"diff", path("other.dat"), path("other.dat")});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "The two files hold the same 1024 bytes.\n");
    // The exit codes are those of the diff command: 0 for the same, 1 for different, 2 for trouble
    // such as a missing file.
    EXPECT_EQ(cli({"diff", path("radio.dat"), path("missing.dat")}).exitCode, 2);
}

TEST_F(RecoveryCliTest, VerifyToldOfTheAlignmentStillMatchesAndASilentRadioIsTrouble) {
    RadioImage realigned = radioMemory;
    // The radio differs from radio.dat in this one alignment byte. For verify that is worth
    // telling but is no mismatch, so the exit code stays 0, where diff gives 1 for such a change.
    realigned[0x3F0] = static_cast<std::uint8_t>(radioMemory[0x3F0] - 2);
    ChannelDataFile::save(file("realigned.dat"), realigned);
    {
        RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("realigned.dat")});
        const CliRun r =
            cli({"verify", "--no-backup", "--port", QString::fromStdString(radio.path()), path("radio.dat")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("The radio holds what the channels say."), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("the radio's alignment differs from the file's in 1 places"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("alignment Battery alarm level (3F0): " + std::to_string(radioMemory[0x3F0])),
                  std::string::npos)
            << r.out;
    }
    // A radio that does not answer and a file that is missing both give 2, so a script can tell
    // "could not compare" from "differs".
    RadioEmulatorProcess silent(LOWBAND_BIN_DIR, {"--silent"});
    EXPECT_EQ(cli({"verify", "--port", QString::fromStdString(silent.path()), path("radio.dat")}).exitCode,
              2);
    EXPECT_EQ(cli({"verify", "--port", QString::fromStdString(silent.path()), path("missing.dat")}).exitCode,
              2);
}

TEST_F(RecoveryCliTest, ReadIntoAFolderOrAMissingFolderFailsBeforeAnyByteIsSent) {
    std::filesystem::create_directory(file("folder"));
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("radio.dat"), "--log", path("frames.log")});
    // One path names an existing folder, the other a file in a folder that does not exist. Each
    // must fail with its own cause and name the full path.
    const struct {
        const char* output;
        const char* cause;
    } cases[] = {{"folder", "this is a folder"}, {"missing/read.dat", "does not exist"}};
    for (const auto& c : cases) {
        const CliRun r = cli({"read", "--port", QString::fromStdString(radio.path()), "-o", path(c.output)});
        EXPECT_EQ(r.exitCode, 1) << c.output;
        EXPECT_NE(r.err.find(file(c.output) + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
    }
    // One emulator stands by for both cases, so a single look at its log at the end covers them.
    EXPECT_EQ(logOf(file("frames.log")), "") << "no byte reached the radio";
    // Neither read was given --no-backup, so a read that got as far as the radio could have left a
    // backup here.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(home.path().toStdString()) / ".local/share/lowband"))
        << "no read, no backup";
}

} // namespace
} // namespace lowband::testing
