// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix/PosixSerialControl.h"
#include "link/LinkFrames.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"

#include "LoopWait.h"
#include "RadioEmulatorChild.h"
#include "emulator/PseudoTerminal.h"
#include "support/TestFolder.h"
#include "support/TextMessagePrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <ostream>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace lowband::testing {
namespace {

using namespace std::chrono_literals;

// Runs PosixSerialControl on pseudo-terminals whose master end the test holds as the far end of
// the line, with lock files in a temporary folder of the test's own. Received bytes and errors
// come out of the event loop, so a test acts on the port or the master, runs the loop until a
// counter moves, and often runs it a little longer to catch a second report. One suite holds a
// dialogue with the radio emulator in a child process, and another opens nodes that must be
// refused and compares the cause given.
std::unique_ptr<SerialLockFile> lockIn(const std::filesystem::path& folder) {
    return std::make_unique<SerialLockFile>(std::vector<std::filesystem::path>{folder});
}

// Gives an empty string when the file is missing or empty, so a comparison with a process number
// then fails instead of throwing.
std::string firstLineOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

class PosixSerialControlTest : public ::testing::Test {
protected:
    PosixSerialControlTest() {
        // The handler notes how many bytes wait but does not read them, so the count is that of
        // the moment of the event and the bytes are still there for the test's readAll.
        port.onReceive = [this] {
            ++receiveEvents;
            waitingAtEvent = port.bytesAvailable();
        };
        // The message is kept as well as its English text, so that a test can also ask for it in
        // another language.
        port.onError = [this](const TextMessage& message) {
            ++errors;
            lastMessage = message;
            lastError = englishText(message);
        };
    }

    // ASSERT macros cannot be used in a function that returns a value, so the result is handed
    // back for the caller to assert on.
    bool openPort() {
        SerialOpenError error;
        const bool opened = port.open(pty.slavePath(), error);
        EXPECT_TRUE(opened) << englishText(error.cause());
        return opened;
    }

    // The name comes from the function of the lock class itself, so the tests hold no second copy
    // of the naming rule.
    std::filesystem::path lockFile() const {
        return locks.path() / SerialLockFile::fileNameFor(pty.slavePath());
    }

    // The far end of the line is the pseudo-terminal's master.
    void send(const std::string& bytes) const {
        EXPECT_EQ(::write(pty.master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Stops as soon as a read gives nothing or fails, so one call may return only part of what is
    // under way, or nothing. Tests that wait for a certain length append the results of repeated
    // calls.
    std::string received() const {
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pty.master(), buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

    // The far end hangs up: the port closes, lets its lock go and says so
    // once. A closed far end is a lost device, in the tool's words only: the
    // system's text for it (a failed read, a stale errno) would mislead.
    void hangUpAndExpectItReportedOnce() {
        pty.close();
        ASSERT_TRUE(runLoopUntil(loop, [&] { return errors > 0; }));
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(lastError, "the device went away (unplugged?)");
        EXPECT_FALSE(std::filesystem::exists(lockFile()));
        // The loop runs on after the first report, since a second one could only show up in a
        // later pass.
        runLoopFor(loop, 50ms);
        EXPECT_EQ(errors, 1);
    }

    TestFolder locks{"lowband-locks"};
    PseudoTerminal pty;
    PosixEventLoop loop;
    // Must stay below the lock folder, the terminal and the loop: its initialiser uses the folder
    // and the loop, and as the later member it is destroyed before all three.
    PosixSerialControl port{loop, lockIn(locks.path())};
    int receiveEvents = 0;
    int waitingAtEvent = 0;
    int errors = 0;
    TextMessage lastMessage;
    std::string lastError;
};

TEST_F(PosixSerialControlTest, OpensAPseudoTerminalThoughItRefusesRts) {
    ASSERT_TRUE(openPort());
    EXPECT_TRUE(port.isOpen());
    // Errors are delivered through the loop, so one raised during the open would only be counted
    // once the loop has run.
    runLoopFor(loop, 20ms);
    EXPECT_EQ(errors, 0);
}

TEST_F(PosixSerialControlTest, WrittenBytesReachTheLineAndTheQueueEmpties) {
    ASSERT_TRUE(openPort());
    port.write({0x02, 'P', 'R', 'O', 'G', 'R', 'A', 'M'});
    std::string line;
    // Two conditions are awaited, because the eight bytes may come in pieces and the port's own
    // queue must be empty as well.
    EXPECT_TRUE(runLoopUntil(loop, [&] {
        line += received();
        return line.size() >= 8 && port.bytesToWrite() == 0;
    }));
    // P is no hexadecimal digit, so the escape ends after 02 and the text is eight bytes long.
    EXPECT_EQ(line, "\x02PROGRAM");
}

// More than the driver takes at once: the rest waits in the queue and goes out
// as the far end reads.
TEST_F(PosixSerialControlTest, AWriteLargerThanTheDriverTakesGoesOutWholeAsTheLineDrains) {
    ASSERT_TRUE(openPort());
    std::vector<std::uint8_t> bytes(256 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The term i / 251 keeps the pattern from repeating every 256 bytes: byte 0 is 0, while
        // byte 256 is 1792 + 1, which is 1 in eight bits. A chunk lost or sent twice therefore
        // shows in the comparison.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    port.write(bytes);
    // Checked before the loop runs, while what the driver did not take must still be queued.
    ASSERT_GT(port.bytesToWrite(), 0) << "the driver took it all: the test needs a larger write";
    std::string line;
    EXPECT_TRUE(runLoopUntil(loop, [&] {
        // Reading here is what makes room in the driver; without it the rest of the queue could
        // not go out and the wait would end at its guard.
        line += received();
        return line.size() >= bytes.size();
    }));
    EXPECT_EQ(port.bytesToWrite(), 0);
    EXPECT_EQ(line, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(errors, 0);
}

TEST_F(PosixSerialControlTest, ReceiveEventWaitsForTheThreshold) {
    ASSERT_TRUE(openPort());
    port.setReceiveThreshold(12);
    // The length is given because the second byte is zero and would end a plain C string.
    send(std::string("\x57\x00\x28\x08\x01", 5));
    EXPECT_TRUE(runLoopUntil(loop, [&] { return port.bytesAvailable() == 5; }));
    // All five bytes are already counted as available; the extra time shows that they raise no
    // event below the threshold of 12.
    runLoopFor(loop, 30ms);
    EXPECT_EQ(receiveEvents, 0);
    send(std::string("\x02\x03\x04\x05\x06\x07\x08", 7));
    ASSERT_TRUE(runLoopUntil(loop, [&] { return receiveEvents > 0; }));
    EXPECT_EQ(receiveEvents, 1);
    // 5 + 7 = 12: the one event comes when the second part completes the block, with the first
    // part still in the buffer.
    EXPECT_EQ(waitingAtEvent, 12);
    EXPECT_EQ(port.readAll(), (std::vector<std::uint8_t>{0x57, 0x00, 0x28, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PosixSerialControlTest, DiscardInputDropsWhatWaits) {
    ASSERT_TRUE(openPort());
    // With a threshold of 0 the bytes are collected and counted, but no receive event is raised
    // for them, as the last check confirms.
    port.setReceiveThreshold(0);
    send("\x06\x06\x06");
    ASSERT_TRUE(runLoopUntil(loop, [&] { return port.bytesAvailable() == 3; }));
    port.discardInput();
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_TRUE(port.readAll().empty());
    EXPECT_EQ(receiveEvents, 0);
}

TEST_F(PosixSerialControlTest, HangUpClosesThePortAndIsReportedOnce) {
    ASSERT_TRUE(openPort());
    hangUpAndExpectItReportedOnce();
    // An empty settings file is enough to get the Chinese wording, and the stored message is
    // translated only here, not when the error occurred.
    EXPECT_EQ(LanguageTexts::fromFile(IniFile(), "chinese").text(lastMessage), "设备已断开（被拔出了？）");
}

// The line goes unread while a block is on its way; a far end that hangs up
// meanwhile is still reported, once.
TEST_F(PosixSerialControlTest, HangUpWhileABlockIsAwaitedIsReportedOnce) {
    ASSERT_TRUE(openPort());
    // The threshold of 12 together with the request puts the port into the state where it awaits a
    // block, which differs from the idle line of the test before.
    port.setReceiveThreshold(12);
    port.write(readRequest(0));
    hangUpAndExpectItReportedOnce();
    EXPECT_EQ(receiveEvents, 0);
}

// A write to a line that has gone fails at once, but the error reaches the
// exchange through the loop, never from inside the write.
TEST_F(PosixSerialControlTest, AWriteToALineThatHasGoneIsReportedFromTheLoopOnce) {
    ASSERT_TRUE(openPort());
    pty.close();
    port.write({AckByte});
    // The port is already closed when write returns, yet the error count is still 0; the handler
    // is called only once the loop runs.
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(errors, 0);
    ASSERT_TRUE(runLoopUntil(loop, [&] { return errors > 0; }));
    EXPECT_EQ(lastError, "the device went away (unplugged?)");
    EXPECT_FALSE(std::filesystem::exists(lockFile()));
    runLoopFor(loop, 20ms);
    EXPECT_EQ(errors, 1);
}

TEST_F(PosixSerialControlTest, AnErrorOfAControlDestroyedBeforeItIsReportedIsDropped) {
    int doomedErrors = 0;
    // Uses the same lock folder and terminal as the fixture's port, which can be shared because
    // that port is never opened in this test.
    auto doomed = std::make_unique<PosixSerialControl>(loop, lockIn(locks.path()));
    doomed->onError = [&](const TextMessage&) { ++doomedErrors; };
    SerialOpenError error;
    ASSERT_TRUE(doomed->open(pty.slavePath(), error));
    pty.close();
    doomed->write({AckByte});
    // Shows that the write did meet the failure; otherwise no report would be pending and the test
    // would prove nothing.
    ASSERT_FALSE(doomed->isOpen());
    // Destroyed between the failure and the next run of the loop, so a report still queued there
    // would reach a control that no longer exists.
    doomed.reset();
    runLoopFor(loop, 20ms);
    EXPECT_EQ(doomedErrors, 0);
}

// A block sent while reads are held loses nothing: it is delivered whole,
// once, when the hold ends.
TEST_F(PosixSerialControlTest, ABlockThatCameWhileReadsWereHeldIsDeliveredWholeOnce) {
    ASSERT_TRUE(openPort());
    port.setReceiveThreshold(12);
    port.write(readRequest(0));
    EXPECT_TRUE(port.readAll().empty());
    // The whole block is on the line before the loop runs for the first time after the request.
    send(std::string("\x57\x00\x00\x08\x01\x02\x03\x04\x05\x06\x07\x08", 12));
    ASSERT_TRUE(runLoopUntil(loop, [&] { return receiveEvents > 0; }));
    EXPECT_EQ(receiveEvents, 1);
    EXPECT_EQ(waitingAtEvent, 12);
    runLoopFor(loop, 30ms);
    EXPECT_EQ(receiveEvents, 1);
    // The far end sees the four request bytes and nothing else. With echo left on, the twelve
    // bytes of the block would have come back to it too.
    EXPECT_EQ(received(), std::string("\x52\x00\x00\x08", 4));
}

// The dialogue of a read with lowband-radio, answering at once and at the
// line's pace: each reply reaches the exchange whole, in one receive event.
class PosixSerialControlRadioTest : public ::testing::TestWithParam<bool> {};

TEST_P(PosixSerialControlRadioTest, EachReplyArrivesWholeInOneEvent) {
    const bool paced = GetParam();
    // Declared before the port, so the emulator outlives it and the line does not hang up while
    // the port is still open.
    RadioEmulatorChild radio(LOWBAND_BIN_DIR,
                             paced ? std::vector<std::string>{"--pace"} : std::vector<std::string>{});
    TestFolder locks("lowband-locks");
    PosixEventLoop loop;
    PosixSerialControl port(loop, lockIn(locks.path()));
    int receiveEvents = 0;
    int waitingAtEvent = 0;
    int errors = 0;
    port.onReceive = [&] {
        ++receiveEvents;
        waitingAtEvent = port.bytesAvailable();
    };
    port.onError = [&](const TextMessage&) { ++errors; };
    SerialOpenError error;
    ASSERT_TRUE(port.open(radio.path(), error)) << englishText(error.cause());

    struct Step {
        std::vector<std::uint8_t> frame;
        int replySize;
        // Only the start of the reply is compared, since the eight data bytes of a block depend on
        // what the radio's memory holds.
        std::vector<std::uint8_t> replyHead;
    };
    // A read reply begins with 0x57, the address in two bytes and the length 8, so block 1 starts
    // at address 0x0008. The tool acknowledges block 0, and the radio answers that with a byte of
    // its own, before block 1 is asked for.
    const std::vector<Step> steps{
        {{ProgramCommand.begin(), ProgramCommand.end()}, 1, {AckByte}},
        {{IdentifyRequest}, 8, {0x50}},
        {{AckByte}, 1, {AckByte}},
        {readRequest(0), 12, {0x57, 0x00, 0x00, 0x08}},
        {{AckByte}, 1, {AckByte}},
        {readRequest(1), 12, {0x57, 0x00, 0x08, 0x08}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        receiveEvents = 0;
        // Set before the frame goes out: under the threshold of 1 from the first step, the
        // eight-byte identification could raise its event after a single byte.
        port.setReceiveThreshold(steps[i].replySize);
        port.discardInput();
        port.write(steps[i].frame);
        ASSERT_TRUE(runLoopUntil(loop, [&] { return receiveEvents > 0; }));
        EXPECT_EQ(receiveEvents, 1);
        EXPECT_EQ(waitingAtEvent, steps[i].replySize);
        const std::vector<std::uint8_t> reply = port.readAll();
        // An ASSERT, because the comparison below reads as many bytes from the reply as the
        // expected head has.
        ASSERT_EQ(reply.size(), static_cast<std::size_t>(steps[i].replySize));
        EXPECT_TRUE(std::equal(steps[i].replyHead.begin(), steps[i].replyHead.end(), reply.begin()));
    }
    EXPECT_EQ(errors, 0);
}

INSTANTIATE_TEST_SUITE_P(Pace, PosixSerialControlRadioTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Paced" : "AtOnce"; });

TEST_F(PosixSerialControlTest, MissingDeviceIsToldApart) {
    SerialOpenError error;
    EXPECT_FALSE(port.open("/dev/lowband-no-such-port", error));
    EXPECT_EQ(error.kind, SerialOpenError::Kind::NoSuchDevice);
    EXPECT_EQ(error.device, "/dev/lowband-no-such-port");
    EXPECT_EQ(error.detail, TextMessage::of("SerialNoDevice", "/dev/lowband-no-such-port"));
    EXPECT_FALSE(port.isOpen());
    // A lock taken for the attempt must not outlast it.
    EXPECT_TRUE(fileNames(locks.path()).empty());
}

TEST_F(PosixSerialControlTest, ANameWithControlBytesIsRefusedBeforeItIsLockedOrOpened) {
    // The length of 11 keeps the zero byte and the X after it in the name. Each control byte is
    // shown as \x and two capital digits, so a line feed becomes \x0A; the last name would clear a
    // terminal's screen if it were printed as it is.
    for (const auto& [device, shown] : {std::pair{std::string("/dev/ttyS\0X", 11), "/dev/ttyS\\x00X"},
                                        std::pair{std::string("/dev/tty\nUSB0"), "/dev/tty\\x0AUSB0"},
                                        std::pair{std::string("\x1b[2J"), "\\x1B[2J"}}) {
        SerialOpenError error;
        EXPECT_FALSE(port.open(device, error));
        EXPECT_EQ(error.device, shown);
        EXPECT_NE(englishText(error.detail).find(std::string("\"") + shown + "\" is no device name"),
                  std::string::npos)
            << englishText(error.detail);
        EXPECT_FALSE(port.isOpen());
    }
    SerialOpenError error;
    // An empty name has a message of its own, as there is nothing to quote.
    EXPECT_FALSE(port.open("", error));
    EXPECT_EQ(englishText(error.detail), "no device is named for the port");
    EXPECT_EQ(LanguageTexts::fromFile(IniFile(), "chinese").text(error.detail), "没有为端口指定设备");
    EXPECT_TRUE(fileNames(locks.path()).empty());
}

TEST_F(PosixSerialControlTest, TheLockFileNamesThisProcessWhileOpenAndGoesAtClose) {
    ASSERT_TRUE(openPort());
    EXPECT_EQ(fileNames(locks.path()), std::vector<std::string>{lockFile().filename().string()});
    EXPECT_EQ(firstLineOf(lockFile()), std::to_string(::getpid()));
    port.close();
    EXPECT_FALSE(std::filesystem::exists(lockFile()));
    // The same control can be opened again after close and then takes its lock anew.
    ASSERT_TRUE(openPort());
    EXPECT_TRUE(std::filesystem::exists(lockFile()));
}

// No close is called here: leaving the scope has to release the lock by itself.
TEST_F(PosixSerialControlTest, TheLockFileGoesWithTheControl) {
    {
        PosixSerialControl scoped(loop, lockIn(locks.path()));
        SerialOpenError error;
        ASSERT_TRUE(scoped.open(pty.slavePath(), error));
        EXPECT_TRUE(std::filesystem::exists(lockFile()));
    }
    EXPECT_FALSE(std::filesystem::exists(lockFile()));
}

// The refused one leaves the holder's lock alone; once that lets go, it may open.
TEST_F(PosixSerialControlTest, ASecondControlOnTheSameDeviceIsRefusedAsInUse) {
    ASSERT_TRUE(openPort());
    PosixSerialControl second(loop, lockIn(locks.path()));
    SerialOpenError error;
    // The lock names this very process, as both controls live in it, and the second one is refused
    // all the same.
    EXPECT_FALSE(second.open(pty.slavePath(), error));
    EXPECT_EQ(error.kind, SerialOpenError::Kind::InUse);
    EXPECT_EQ(error.device, pty.slavePath());
    EXPECT_EQ(error.detail, TextMessage::of("SerialInUse", pty.slavePath()));
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(port.isOpen());
    // A refused open that cleaned up too much would have removed or rewritten the holder's file.
    EXPECT_EQ(firstLineOf(lockFile()), std::to_string(::getpid()));

    port.close();
    EXPECT_TRUE(second.open(pty.slavePath(), error)) << englishText(error.cause());
}

// A program that keeps no lock files (or looks in another folder) is kept
// off by the device's exclusive mode, which root is let through.
TEST_F(PosixSerialControlTest, ADeviceHeldOpenIsRefusedToAProgramThatSeesNoLock) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may open a device in exclusive mode";
    }
    ASSERT_TRUE(openPort());
    // A folder of its own hides the first control's lock, so only the device itself can turn the
    // second one away.
    TestFolder otherLocks("lowband-other-locks");
    PosixSerialControl other(loop, lockIn(otherLocks.path()));
    SerialOpenError error;
    EXPECT_FALSE(other.open(pty.slavePath(), error));
    EXPECT_EQ(error.kind, SerialOpenError::Kind::InUse);
    EXPECT_EQ(error.detail, TextMessage::of("SerialInUse", pty.slavePath()));
    EXPECT_TRUE(fileNames(otherLocks.path()).empty());

    port.close();
    // A plain open without any lock file shows whether the exclusive mode was lifted; O_NOCTTY
    // keeps the terminal from becoming the test's controlling terminal.
    const int plain = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(plain, 0) << "the device stayed exclusive after close: " << std::strerror(errno);
    if (plain >= 0) {
        ::close(plain);
    }
}

// Another program's settings of the line (a terminal program, cooked at 2400
// baud) are put back when the exchange is done. A pty keeps 8 data bits and
// no parity whatever it is told, so those are not looked at.
TEST_F(PosixSerialControlTest, TheLineIsRaw9600WhileOpenAndItsSettingsComeBackAtClose) {
    // Opened before the port, whose exclusive mode would refuse it later. Line settings belong to
    // the terminal and not to a descriptor, so this one sees what the port sets and what it puts
    // back.
    const int own = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(own, &before), 0);
    // These flags are the opposite of what a raw line needs, so that every check below tests a
    // change the port had to make.
    before.c_iflag |= IXON | IXOFF | ICRNL | INPCK;
    before.c_oflag |= OPOST | ONLCR;
    before.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    before.c_cflag = (before.c_cflag | CSTOPB | CRTSCTS) & ~CLOCAL;
    before.c_cc[VMIN] = 4;
    before.c_cc[VTIME] = 2;
    ::cfsetispeed(&before, B2400);
    ::cfsetospeed(&before, B2400);
    ASSERT_EQ(::tcsetattr(own, TCSANOW, &before), 0);
    ASSERT_EQ(::tcgetattr(own, &before), 0); // as the driver keeps them

    ASSERT_TRUE(openPort());
    termios open{};
    ASSERT_EQ(::tcgetattr(own, &open), 0);
    EXPECT_EQ(::cfgetispeed(&open), static_cast<speed_t>(B9600));
    EXPECT_EQ(::cfgetospeed(&open), static_cast<speed_t>(B9600));
    EXPECT_EQ(open.c_cflag & (CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(open.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(open.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INPCK | ISTRIP), 0u);
    EXPECT_EQ(open.c_oflag & OPOST, 0u);
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // With both at 0 a read returns at once with whatever is there, even if that is nothing, and
    // so never holds up the loop.
    EXPECT_EQ(open.c_cc[VMIN], 0);
    EXPECT_EQ(open.c_cc[VTIME], 0);

    port.close();
    termios after{};
    ASSERT_EQ(::tcgetattr(own, &after), 0);
    ::close(own);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // The control characters include the VMIN of 4 and the VTIME of 2 set above.
    EXPECT_TRUE(std::equal(std::begin(after.c_cc), std::end(after.c_cc), std::begin(before.c_cc)));
    EXPECT_EQ(::cfgetispeed(&after), static_cast<speed_t>(B2400));
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B2400));
}

// The cause a failed open reports, by the node named and what the system said
// of it; the lock taken for the attempt is let go.
struct NodeCase {
    const char* name;
    // Makes the node in the folder (keeping any descriptor it needs in `held`) and gives its path.
    std::function<std::string(const std::filesystem::path& folder, std::vector<int>& held)> make;
    SerialOpenError::Kind kind;
    // A function and not a fixed message, because the device's path is known only after make has
    // run.
    std::function<TextMessage(const std::string& device)> detail;
    // Root passes over permission bits, so such a case is skipped when the test runs as root.
    bool rootOpensIt = false;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const NodeCase& c, std::ostream* os) {
    *os << c.name;
}

// A pseudo-terminal's slave; unlocked unless asked, its master kept in `held`.
std::string ptySlave(std::vector<int>& held, bool unlock) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master, 0);
    // The slave exists only as long as its master is open, so the descriptor is kept until the
    // fixture is destroyed.
    held.push_back(master);
    EXPECT_EQ(::grantpt(master), 0);
    // Left locked, the slave has a path but cannot be opened.
    if (unlock) {
        EXPECT_EQ(::unlockpt(master), 0);
    }
    const char* name = ::ptsname(master);
    // ptsname returns a buffer that a later call may overwrite; the returned string is a copy.
    return name ? name : "";
}

// Needs no permission on the node itself, so it still works after the case has taken all its mode
// bits away.
std::string groupOf(const std::string& device) {
    struct stat node {};
    EXPECT_EQ(::stat(device.c_str(), &node), 0);
    const group* owner = ::getgrgid(node.st_gid);
    return owner ? owner->gr_name : "";
}

class OpenFailureTest : public ::testing::TestWithParam<NodeCase> {
protected:
    // Runs after the test body, so the masters stay open throughout the attempt to open their
    // slaves.
    ~OpenFailureTest() override {
        for (const int descriptor : held) {
            ::close(descriptor);
        }
    }

    // Kept apart from the lock folder, so that the check for leftover locks does not find the
    // test's own nodes.
    TestFolder nodes{"lowband-nodes"};
    TestFolder locks{"lowband-locks"};
    std::vector<int> held;
};

TEST_P(OpenFailureTest, DetailNamesTheDeviceAndTheCause) {
    const NodeCase& c = GetParam();
    if (c.rootOpensIt && ::geteuid() == 0) {
        GTEST_SKIP() << "root may open any node";
    }
    // The node is made only after the check for root, so a skipped case leaves nothing behind.
    const std::string device = c.make(nodes.path(), held);
    PosixEventLoop loop;
    PosixSerialControl port(loop, lockIn(locks.path()));
    SerialOpenError error;
    EXPECT_FALSE(port.open(device, error));
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.device, device);
    EXPECT_EQ(error.detail, c.detail(device));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(fileNames(locks.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, OpenFailureTest,
    ::testing::Values(
        NodeCase{"Missing", [](const auto& folder, auto&) { return (folder / "ttyUSB9").string(); },
                 SerialOpenError::Kind::NoSuchDevice,
                 [](const std::string& device) { return TextMessage::of("SerialNoDevice", device); }},
        NodeCase{"PlainFile",
                 [](const auto& folder, auto&) {
                     // The temporary stream is closed at the end of this statement, so the file is
                     // complete before its path is returned.
                     std::ofstream(folder / "ttyUSB0") << "not a port";
                     return (folder / "ttyUSB0").string();
                 },
                 SerialOpenError::Kind::Other,
                 [](const std::string& device) { return TextMessage::of("SerialNotAPort", device); }},
        NodeCase{"Folder",
                 [](const auto& folder, auto&) {
                     // The plain file, the folder and the FIFO all bear the name of a usual port,
                     // so the refusal has to come from the kind of node and not from its name.
                     std::filesystem::create_directory(folder / "ttyUSB0");
                     return (folder / "ttyUSB0").string();
                 },
                 SerialOpenError::Kind::Other,
                 [](const std::string& device) { return TextMessage::of("SerialNotAPort", device); }},
        NodeCase{"Fifo",
                 [](const auto& folder, auto&) {
                     EXPECT_EQ(::mkfifo((folder / "ttyUSB0").c_str(), 0600), 0);
                     return (folder / "ttyUSB0").string();
                 },
                 SerialOpenError::Kind::Other,
                 [](const std::string& device) { return TextMessage::of("SerialNotAPort", device); }},
        NodeCase{"CharacterDeviceThatIsNoTerminal",
                 [](const auto&, auto&) { return std::string("/dev/null"); }, SerialOpenError::Kind::Other,
                 [](const std::string& device) {
                     // The null device is a character device like a port, so it gets as far as the
                     // terminal calls, which fail with ENOTTY.
                     return TextMessage::of("SerialFailed", device, std::strerror(ENOTTY));
                 }},
        NodeCase{"LockedPseudoTerminal", [](const auto&, auto& held) { return ptySlave(held, false); },
                 SerialOpenError::Kind::Other,
                 [](const std::string& device) {
                     // Linux answers the open of a slave that is still locked with EIO.
                     return TextMessage::of("SerialFailed", device, std::strerror(EIO));
                 }},
        NodeCase{"PortTheUserMayNotOpen",
                 [](const auto&, auto& held) {
                     const std::string device = ptySlave(held, true);
                     // Without any mode bits even the owner is refused, while the master stays
                     // open and the node stays in place.
                     EXPECT_EQ(::chmod(device.c_str(), 0), 0);
                     return device;
                 },
                 SerialOpenError::Kind::PermissionDenied,
                 [](const std::string& device) {
                     // The message names the group that owns the node, looked up here from the
                     // node itself because it differs between systems.
                     return TextMessage::of("SerialNoPermission", device, groupOf(device));
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lowband::testing
