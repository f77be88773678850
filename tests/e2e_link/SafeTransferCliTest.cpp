// SPDX-License-Identifier: GPL-3.0-or-later
// lowband-cli's safe write, verify, diff and trace against lowband-radio.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "files/ChannelDataFile.h"
#include "support/CliRunFixture.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace lowband::testing {
namespace {

// Checks what lowband-cli does around a transfer: refusing the wrong band, keeping a backup,
// reporting how far a write came, comparing, tracing and stopping on a signal. The constructor
// stores two images of the same band, radio.dat for the emulator to start with and edited.dat to
// be written. Each test starts an emulator on a pty, passes its path as --port, and judges the
// command by exit code, messages and the files left behind. Some run a second command on the same
// emulator to show that the port and the radio are free again.
class SafeTransferCliTest : public CliRunFixture {
protected:
    // Both images are declared below and are initialised before this body saves them.
    SafeTransferCliTest() {
        ChannelDataFile::save(file("radio.dat"), radioMemory);
        ChannelDataFile::save(file("edited.dat"), edited);
    }

    QString path(const char* name) const { return QString::fromStdString(file(name)); }

    RadioImage radioMemory = bandM1Memory({"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}, 0x70);
    RadioImage edited = bandM1Memory({"37.12500", "38.00000", "67.0", "OFF", "YES", "NO"}, 0x70);
};

TEST_F(SafeTransferCliTest, WriteToARadioOfAnotherBandIsRefusedUnlessForced) {
    // The band code makes the radio report M3, while the image and the file to be written are for
    // M1, so the refusal must come from comparing the radio's band with the file's.
    RadioEmulatorProcess radio(
        LOWBAND_BIN_DIR, {"--image", path("radio.dat"), "--band-code", "F6", "--save", path("saved.dat")});
    const CliRun refused = cli({"write", "--port", QString::fromStdString(radio.path()), path("edited.dat")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(
        refused.err.find("The radio is set for M3:43-46.9875 MHz; the channels are for M1:35-38.9875 MHz."),
        std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--force-band"), std::string::npos) << refused.err;

    // --force-band lifts only the band check; the emulator is the one that was left waiting by the
    // refused run.
    const CliRun forced = cli({"write", "--force-band", "--no-backup", "--port",
                               QString::fromStdString(radio.path()), path("edited.dat")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
}

TEST_F(SafeTransferCliTest, WriteThatStopsAfterBlock50NamesTheBlocksTakenAndFails) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("radio.dat"), "--stop-after-block", "50"});
    // The backup read stops at block 50 too; without backup the write shows how far it came.
    const CliRun r =
        cli({"write", "--no-backup", "--port", QString::fromStdString(radio.path()), path("edited.dat")});
    EXPECT_NE(r.exitCode, 0);
    // Blocks count from 0, so stopping after block 50 means that blocks 0 to 50, 51 in all, were
    // taken out of the 123 a write sends.
    EXPECT_NE(r.err.find("after 51 of 123 blocks"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("mix of new and old memory"), std::string::npos) << r.err;
}

TEST_F(SafeTransferCliTest, WriteKeepsABackupOfTheRadioFirst) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("radio.dat")});
    const CliRun r =
        cli({"write", "--verify", "--port", QString::fromStdString(radio.path()), path("edited.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto at = r.err.find("Backup of the radio kept in ");
    ASSERT_NE(at, std::string::npos) << r.err;
    // The message before the path is 28 characters long. The path runs from there to the end of
    // the line, so its length is the position of the line break less at and less 28.
    const std::string backup = r.err.substr(at + 28, r.err.find('\n', at) - at - 28);
    // The backup must hold the memory from before the write; one made afterwards would show the
    // edited channel.
    EXPECT_EQ(ChannelDataFile::load(backup), radioMemory);
    EXPECT_NE(r.err.find("The radio holds what the channels say."), std::string::npos) << r.err;
}

TEST_F(SafeTransferCliTest, VerifyAndDiffListExactlyTheChannelTheSettingAndTheUnknownByte) {
    RadioImage other = radioMemory;
    // 36.50000 is stored as 00 00 65 03, so changing the third byte from 65 to 67 makes it
    // 36.70000.
    other[0x010 + 2] = 0x67; // channel 1 receive frequency
    other[0x3C1] = 0x07;     // squelch
    // Turning over all the bits changes the byte whatever it held before.
    other[0x300] ^= 0xFF;    // a byte of the radio's own data
    ChannelDataFile::save(file("other.dat"), other);

    const CliRun diff = cli({"diff", path("radio.dat"), path("other.dat")});
    EXPECT_EQ(diff.exitCode, 1);
    EXPECT_NE(diff.out.find("3 places"), std::string::npos) << diff.out;
    // The same three names are looked for in the output of diff and of verify, so both commands
    // have to describe a difference alike.
    for (const char* field : {"channel 1 receive frequency:", "squelch:", "byte 0x300:"}) {
        EXPECT_NE(diff.out.find(field), std::string::npos) << field << "\n" << diff.out;
    }
    EXPECT_EQ(cli({"diff", path("radio.dat"), path("radio.dat")}).exitCode, 0);

    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("other.dat")});
    const CliRun verify = cli({"verify", "--port", QString::fromStdString(radio.path()), path("radio.dat")});
    // Here channels and settings differ, so verify gives 1.
    EXPECT_EQ(verify.exitCode, 1) << verify.err;
    EXPECT_NE(verify.out.find("3 places"), std::string::npos) << verify.out;
    for (const char* field : {"channel 1 receive frequency:", "squelch:", "byte 0x300:"}) {
        EXPECT_NE(verify.out.find(field), std::string::npos) << field << "\n" << verify.out;
    }
}

TEST_F(SafeTransferCliTest, TraceOfAReadHolds2324BytesOfFrames) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("radio.dat")});
    const CliRun r = cli({"read", "--trace", path("trace.txt"), "--port",
                          QString::fromStdString(radio.path()), "-o", path("read.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream trace(file("trace.txt"));
    std::string line;
    std::size_t bytes = 0;
    std::string firstDirection;
    while (std::getline(trace, line)) {
        // A trace line is a time, a direction and then the bytes in hex, split at white space.
        // After the first two words are taken, each remaining word counts as one byte.
        std::istringstream fields(line);
        std::string time, direction, hex;
        fields >> time >> direction;
        if (firstDirection.empty()) {
            firstDirection = direction;
        }
        while (fields >> hex) {
            ++bytes;
        }
    }
    // The total covers both directions, so a frame missing from the trace, or noted twice, changes
    // it.
    EXPECT_EQ(firstDirection, ">");
    EXPECT_EQ(bytes, 2324u);
}

TEST_F(SafeTransferCliTest, ATraceThatCannotBeWrittenFailsTheReadOnceItHasEnded) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", path("radio.dat")});
    const QString port = QString::fromStdString(radio.path());
    // On Linux /dev/full opens like any file but refuses every write for lack of space. The trace
    // thus fails only once there is something to write, not when the command opens it.
    const CliRun r = cli({"read", "--trace", "/dev/full", "--port", port, "-o", path("read.dat")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("the trace was not written whole: \"/dev/full\""), std::string::npos) << r.err;
    // A failed command leaves no output file, even though the exchange with the radio had run to
    // its end.
    EXPECT_FALSE(std::filesystem::exists(file("read.dat")));
    // The exchange ended cleanly: the radio answers the next one.
    const CliRun after = cli({"read", "--port", port, "-o", path("after.dat")});
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

TEST_F(SafeTransferCliTest, RadioThatCannotBeReadBackIsWrittenWithoutABackupAfterANotice) {
    // The identification starts with FF. The write is expected to go through all the same, with a
    // notice in place of the backup.
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR,
                               {"--image", path("radio.dat"), "--ident", "FF 4C 42 34 37 F4 01 00"});
    const CliRun r = cli({"write", "--port", QString::fromStdString(radio.path()), path("edited.dat")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("writing without a backup"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Backup of the radio kept"), std::string::npos) << r.err;
}

// A signal part-way through a read or a write, then perhaps a second one
// during the cancel it started.
struct SignalCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Either "read" or "write"; the test treats anything but "write" as a read.
    const char* command;
    int signal;
    int second; // sent at once after the first, during the cancel; 0 for none
    // By shell custom 128 plus the signal's number: SIGINT is 2 and gives 130.
    int exitCode;
};

// gtest finds this by the type of its argument and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the fixture above, so each case starts with the same two image files.
class SignalStopsTheExchange : public SafeTransferCliTest,
                               public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalStopsTheExchange, AsCtrlCDoesAndSaysSo) {
    const SignalCase& c = GetParam();
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--pace", "--image", path("radio.dat")});
    const QString port = QString::fromStdString(radio.path());
    // The string_view makes this a comparison of text; two char pointers would be compared by
    // address.
    const bool write = std::string_view(c.command) == "write";
    // Run as a process of its own, because the test needs its process id while the transfer is
    // going on.
    QProcess cliProcess;
    cliProcess.setWorkingDirectory(dir.path());
    cliProcess.start(LOWBAND_BIN_DIR "/lowband-cli",
                     write ? QStringList{"write", "--no-backup", "--port", port, path("edited.dat")}
                           : QStringList{"read", "--port", port, "-o", path("never.dat")});
    ASSERT_TRUE(cliProcess.waitForStarted(5000));
    QByteArray err;
    // Waiting for block 32 makes sure the signal lands inside the transfer, not before it starts
    // or after it ends. A read counts to 128 and a write to 123.
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            err += cliProcess.readAllStandardError();
            return err.contains(write ? "32/123" : "32/128");
        },
        10000))
        << err.toStdString();
    const auto pid = static_cast<pid_t>(cliProcess.processId());
    ::kill(pid, c.signal);
    // Sent with no wait in between, so that it arrives while the cancel is still at work.
    if (c.second != 0) {
        ::kill(pid, c.second);
    }
    ASSERT_TRUE(cliProcess.waitForFinished(5000));
    err += cliProcess.readAllStandardError();
    // QProcess reports CrashExit for a process that a signal ended, so NormalExit shows that the
    // program caught it and left by itself.
    EXPECT_EQ(cliProcess.exitStatus(), QProcess::NormalExit) << "it ends itself, not by the signal";
    EXPECT_EQ(cliProcess.exitCode(), c.exitCode) << err.toStdString();
    EXPECT_TRUE(err.contains("Cancelled.")) << err.toStdString();
    if (write) {
        EXPECT_TRUE(err.contains(" of 123 blocks")) << "how far the write came: " << err.toStdString();
    } else {
        // A read that was cut short must not leave a file that could pass for a whole one.
        EXPECT_FALSE(std::filesystem::exists(file("never.dat")));
    }
    // The port was closed and is free for the next exchange, once the radio
    // has given up the abandoned one after its second of silence.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The same emulator and port are used again, so this fails if the cancelled exchange still
    // held either of them.
    const CliRun after = cli({"read", "--port", port, "-o", path("after.dat")});
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// The first three exit codes are 128 + 2, 128 + 15 and 128 + 1. In the last case SIGTERM follows
// SIGINT, and the code stays 130: the first signal decides it, and the second must not break off
// the cancel.
INSTANTIATE_TEST_SUITE_P(Signals, SignalStopsTheExchange,
                         ::testing::Values(SignalCase{"InterruptedRead", "read", SIGINT, 0, 130},
                                           SignalCase{"TerminatedRead", "read", SIGTERM, 0, 143},
                                           SignalCase{"HungUpWrite", "write", SIGHUP, 0, 129},
                                           SignalCase{"TerminatedDuringTheCancelOfAWrite", "write", SIGINT,
                                                      SIGTERM, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lowband::testing
