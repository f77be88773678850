// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt/QtSerialControl.h"
#include "link/LinkFrames.h"
#include "link/posix/PosixSerialControl.h"
#include "link/posix/SerialLockFile.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"

#include "e2e_link/RadioEmulatorProcess.h"
#include "emulator/PseudoTerminal.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <unistd.h>

namespace lowband::testing {
namespace {

// Drives QtSerialControl over a pseudo-terminal, whose master the test reads and writes by hand,
// and against the radio emulator. The callbacks count receive events and errors and keep what the
// latest one brought; the tests let Qt's event loop run through QTest::qWaitFor or qWait before
// they look at the counts. Other tests set the port against PosixSerialControl and SerialLockFile,
// to see that either side refuses a device the other holds. The last ones check the error told for
// a missing, busy, forbidden or badly named device.
class QtSerialControlTest : public ::testing::Test {
protected:
    QtSerialControlTest() {
        port.onReceive = [this] {
            ++receiveEvents;
            // Noted inside the callback, because more bytes may come in before the test looks.
            waitingAtEvent = port.bytesAvailable();
        };
        port.onError = [this](const TextMessage& message) {
            ++errors;
            lastMessage = message;
            lastError = englishText(message);
        };
    }

    // Drops the reason for a failure; tests that check the reason call port.open() with an error
    // of their own.
    bool openPort() {
        SerialOpenError error;
        return port.open(pty.slavePath(), error);
    }

    // The far end of the line is the pseudo-terminal's master.
    void send(const std::string& bytes) const {
        EXPECT_EQ(::write(pty.master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Stops at the first read that brings nothing, which needs a master that does not block. The
    // result may be just a part of what was written, so a caller waiting for a whole frame has to
    // add up several calls.
    std::string received() const {
        std::string out;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(pty.master(), buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

    // The far end hangs up: the port closes and says so once. A closed far end
    // is a lost device, in the tool's words only: the system's text for it (a
    // failed read, a stale errno) would mislead.
    void hangUpAndExpectItReportedOnce() {
        pty.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return errors > 0; }, 2000));
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(lastError, "the device went away (unplugged?)");
        // Gives a second report time to arrive. Without this wait the count of one would say
        // little, as it would be checked right after the first.
        QTest::qWait(50);
        EXPECT_EQ(errors, 1);
    }

    // Declared before the port and so destroyed after it: the far end outlives the port, unless a
    // test closes it.
    PseudoTerminal pty;
    QtSerialControl port;
    int receiveEvents = 0;
    int waitingAtEvent = 0;
    int errors = 0;
    TextMessage lastMessage;
    std::string lastError;
};

TEST_F(QtSerialControlTest, OpensAPseudoTerminalThoughItRefusesRts) {
    ASSERT_TRUE(openPort());
    EXPECT_TRUE(port.isOpen());
    // Lets the event loop run, so that an error reported after the open returned is counted too.
    QTest::qWait(20);
    EXPECT_EQ(errors, 0);
}

TEST_F(QtSerialControlTest, WrittenBytesReachTheLineAndTheQueueEmpties) {
    ASSERT_TRUE(openPort());
    port.write({0x02, 'P', 'R', 'O', 'G', 'R', 'A', 'M'});
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.bytesToWrite() == 0; }, 2000));
    // The bytes may come through in pieces, so they are gathered until there are eight: 0x02 and
    // the seven letters of PROGRAM.
    std::string line;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            line += received();
            return line.size() >= 8;
        },
        2000));
    EXPECT_EQ(line, "\x02PROGRAM");
}

TEST_F(QtSerialControlTest, ReceiveEventWaitsForTheThreshold) {
    ASSERT_TRUE(openPort());
    port.setReceiveThreshold(12);
    // The length is given because the bytes include zeros, at which a plain C string would end.
    // These five stay below the threshold of 12; the seven sent later make it up exactly.
    send(std::string("\x57\x00\x28\x08\x01", 5));
    QTest::qWait(30);
    EXPECT_EQ(receiveEvents, 0);
    send(std::string("\x02\x03\x04\x05\x06\x07\x08", 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiveEvents > 0; }, 2000));
    EXPECT_EQ(receiveEvents, 1);
    EXPECT_EQ(waitingAtEvent, 12);
    EXPECT_EQ(port.readAll(), (std::vector<std::uint8_t>{0x57, 0x00, 0x28, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(QtSerialControlTest, DiscardInputDropsWhatWaits) {
    ASSERT_TRUE(openPort());
    port.setReceiveThreshold(0);
    send("\x06\x06\x06");
    // Waits on the count of bytes and not on a receive event, so the test does not depend on what
    // a threshold of 0 does to events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.bytesAvailable() == 3; }, 2000));
    port.discardInput();
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_TRUE(port.readAll().empty());
}

TEST_F(QtSerialControlTest, HangUpClosesThePortAndIsReportedOnce) {
    ASSERT_TRUE(openPort());
    hangUpAndExpectItReportedOnce();
    // The callback kept the message itself beside its English text, so the same report can be put
    // into another language afterwards.
    EXPECT_EQ(LanguageTexts::fromFile(IniFile(), "chinese").text(lastMessage), "设备已断开（被拔出了？）");
}

// The line goes unwatched while a block is on its way; a far end that hangs up
// meanwhile is still reported, once.
TEST_F(QtSerialControlTest, HangUpWhileABlockIsAwaitedIsReportedOnce) {
    ASSERT_TRUE(openPort());
    port.setReceiveThreshold(12);
    // Nobody answers this request, so the 12 bytes are still awaited when the far end hangs up.
    port.write(readRequest(0));
    hangUpAndExpectItReportedOnce();
    EXPECT_EQ(receiveEvents, 0);
}

// A read while a block is on its way (Qt watches the line again on every
// read) loses nothing: the block is delivered whole, once.
TEST_F(QtSerialControlTest, ABlockThatCameWhileTheLineWasUnwatchedIsDelivered) {
    ASSERT_TRUE(openPort());
    port.setReceiveThreshold(12);
    port.write(readRequest(0));
    // Nothing has been sent yet, so this read comes back empty while the block is still awaited.
    EXPECT_TRUE(port.readAll().empty());
    send(std::string("\x57\x00\x00\x08\x01\x02\x03\x04\x05\x06\x07\x08", 12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiveEvents > 0; }, 2000));
    EXPECT_EQ(receiveEvents, 1);
    EXPECT_EQ(waitingAtEvent, 12);
    // The two directions of the line are separate: the request still waits at the master after the
    // reply has gone the other way.
    EXPECT_EQ(received(), std::string("\x52\x00\x00\x08", 4));
}

// The desktop tool and the terminal tool keep off a device the other holds:
// both make the lock file of Qt's serial port, in the system's lock folder.
// The device's exclusive mode refuses it too, except to root; the cases of
// the lock alone show that each side reads the other's lock file.
TEST_F(QtSerialControlTest, APortItHoldsIsRefusedToTheTerminalToolsControl) {
    ASSERT_TRUE(openPort());
    // Made before the control that is built on it, and so destroyed after it.
    PosixEventLoop loop;
    PosixSerialControl terminalSide(loop);
    SerialOpenError error;
    EXPECT_FALSE(terminalSide.open(pty.slavePath(), error));
    EXPECT_EQ(error.kind, SerialOpenError::Kind::InUse);
    // The refused attempt must leave the holder's port open.
    EXPECT_TRUE(port.isOpen());
    port.close();
    // The same device opens once it is let go, so the refusal above came from its being held.
    EXPECT_TRUE(terminalSide.open(pty.slavePath(), error)) << englishText(error.cause());
}

TEST_F(QtSerialControlTest, APortTheTerminalToolsControlHoldsIsRefusedToIt) {
    PosixEventLoop loop;
    PosixSerialControl terminalSide(loop);
    SerialOpenError error;
    ASSERT_TRUE(terminalSide.open(pty.slavePath(), error)) << englishText(error.cause());
    EXPECT_FALSE(port.open(pty.slavePath(), error));
    EXPECT_EQ(error.kind, SerialOpenError::Kind::InUse);
    EXPECT_TRUE(terminalSide.isOpen());
    terminalSide.close();
    EXPECT_TRUE(port.open(pty.slavePath(), error)) << englishText(error.cause());
}

TEST_F(QtSerialControlTest, ItsLockFileIsHeldForTheTerminalToolsLock) {
    ASSERT_TRUE(openPort());
    // Made without a list of folders, so it looks in its default place. It comes out as held only
    // if the port made its lock there under the same name.
    SerialLockFile lock;
    EXPECT_EQ(lock.take(pty.slavePath()), SerialLockFile::Outcome::Held);
    port.close();
    EXPECT_EQ(lock.take(pty.slavePath()), SerialLockFile::Outcome::Taken);
}

TEST_F(QtSerialControlTest, TheTerminalToolsLockAloneKeepsItOff) {
    SerialLockFile lock;
    // Nothing has the device open here, so the refusal below rests on the lock file and not on the
    // device's exclusive mode.
    ASSERT_EQ(lock.take(pty.slavePath()), SerialLockFile::Outcome::Taken);
    SerialOpenError error;
    EXPECT_FALSE(port.open(pty.slavePath(), error));
    EXPECT_EQ(error.kind, SerialOpenError::Kind::InUse);
    lock.release();
    EXPECT_TRUE(openPort());
}

// The dialogue of a read with lowband-radio, answering at once and at the
// line's pace: each reply reaches the exchange whole, in one receive event.
class QtSerialControlRadioTest : public ::testing::TestWithParam<bool> {};

TEST_P(QtSerialControlRadioTest, EachReplyArrivesWholeInOneEvent) {
    const bool paced = GetParam();
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, paced ? QStringList{"--pace"} : QStringList{});
    QtSerialControl port;
    int receiveEvents = 0;
    int waitingAtEvent = 0;
    int errors = 0;
    port.onReceive = [&] {
        ++receiveEvents;
        waitingAtEvent = port.bytesAvailable();
    };
    port.onError = [&](const TextMessage&) { ++errors; };
    SerialOpenError error;
    ASSERT_TRUE(port.open(radio.path(), error));

    struct Step {
        std::vector<std::uint8_t> frame;
        int replySize;
        std::vector<std::uint8_t> replyHead;
    };
    // The steps run in this order on one open port, and each reply is awaited before the next
    // frame goes out. A reply of 12 bytes is a head of four and eight bytes of data; for block 0
    // the last three bytes of the head are those of the request, 00 00 08.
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
        // Count and threshold are set before the write, since the reply may come at once. With the
        // threshold of 1 left from the first step, the 8 bytes of the second could raise an event
        // at their first byte.
        receiveEvents = 0;
        port.setReceiveThreshold(steps[i].replySize);
        // Clears what an earlier step may have left. After the write it could throw away the reply
        // itself.
        port.discardInput();
        port.write(steps[i].frame);
        ASSERT_TRUE(QTest::qWaitFor([&] { return receiveEvents > 0; }, 3000));
        EXPECT_EQ(receiveEvents, 1);
        EXPECT_EQ(waitingAtEvent, steps[i].replySize);
        const std::vector<std::uint8_t> reply = port.readAll();
        // Ends the test on a short reply, because std::equal below reads as many bytes from the
        // reply as replyHead has.
        ASSERT_EQ(reply.size(), static_cast<std::size_t>(steps[i].replySize));
        EXPECT_TRUE(std::equal(steps[i].replyHead.begin(), steps[i].replyHead.end(), reply.begin()));
    }
    EXPECT_EQ(errors, 0);
}

INSTANTIATE_TEST_SUITE_P(Pace, QtSerialControlRadioTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Paced" : "AtOnce"; });

TEST_F(QtSerialControlTest, MissingDeviceIsToldApart) {
    SerialOpenError error;
    EXPECT_FALSE(port.open("/dev/lowband-no-such-port", error));
    EXPECT_EQ(error.kind, SerialOpenError::Kind::NoSuchDevice);
    EXPECT_EQ(error.device, "/dev/lowband-no-such-port");
    // Compared as a key and its argument, not as English words, so a new wording of the text does
    // not break this test.
    EXPECT_EQ(error.detail, TextMessage::of("SerialNoDevice", "/dev/lowband-no-such-port"));
    EXPECT_FALSE(port.isOpen());
}

TEST_F(QtSerialControlTest, ANameWithControlBytesIsRefusedBeforeTheSerialLibrary) {
    // The length 11 keeps the zero byte inside the first name; built from a plain C string it
    // would end at /dev/ttyS. In the shown form a control byte becomes \x and two capital hex
    // digits, so a newline reads \x0A.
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
    // An empty name has a message of its own, as there is nothing to show between quotes.
    EXPECT_FALSE(port.open("", error));
    EXPECT_EQ(englishText(error.detail), "no device is named for the port");
    EXPECT_EQ(LanguageTexts::fromFile(IniFile(), "chinese").text(error.detail), "没有为端口指定设备");
}

// The cause a failed open reports, by Qt's error and the state of the node.
struct OpenErrorCase {
    const char* name;
    QSerialPort::SerialPortError error;
    const char* device;
    SerialOpenError::Kind kind;
    // Looked for anywhere in the English detail, so the words around it are free to change.
    const char* detailMentions;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const OpenErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenErrorTest : public ::testing::TestWithParam<OpenErrorCase> {};

TEST_P(OpenErrorTest, DetailNamesTheDeviceAndTheCause) {
    const OpenErrorCase& c = GetParam();
    // Called without opening a port, so an error of Qt's can be paired with any node, and "system
    // text" can be traced into the detail.
    const SerialOpenError e = QtSerialControl::describeOpenError(c.device, c.error, "system text");
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.device, c.device);
    const std::string detail = englishText(e.detail);
    EXPECT_NE(detail.find(c.device), std::string::npos) << detail;
    EXPECT_NE(detail.find(c.detailMentions), std::string::npos) << detail;
}

// The node decides between kinds where Qt's error is the same. OpenError is NoSuchDevice for
// /dev/lowband-gone, which does not exist, but Other for /dev/null, which does, and then the
// system's text is passed on. PermissionError on /dev/null means in use: users may normally open
// that node, so missing rights cannot be the cause.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenErrorTest,
    ::testing::Values(OpenErrorCase{"NotFound", QSerialPort::DeviceNotFoundError, "/dev/ttyUSB7",
                                    SerialOpenError::Kind::NoSuchDevice, "no such device"},
                      OpenErrorCase{"NodeMissingWhateverQtSays", QSerialPort::OpenError, "/dev/lowband-gone",
                                    SerialOpenError::Kind::NoSuchDevice, "no such device"},
                      OpenErrorCase{"BusyNodeIsInUse", QSerialPort::PermissionError, "/dev/null",
                                    SerialOpenError::Kind::InUse, "in use"},
                      OpenErrorCase{"Other", QSerialPort::OpenError, "/dev/null",
                                    SerialOpenError::Kind::Other, "system text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenErrorPermissionTest, UnreadableNodeAsksForTheSerialGroup) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may open any node";
    }
    // The counterpart of BusyNodeIsInUse: the same Qt error, but on a node this user is expected
    // not to have the rights to, so the kind is PermissionDenied.
    const SerialOpenError e =
        QtSerialControl::describeOpenError("/dev/ttyS0", QSerialPort::PermissionError, "Permission denied");
    EXPECT_EQ(e.kind, SerialOpenError::Kind::PermissionDenied);
    // On Debian and its kin, dialout is the group that may use the serial ports.
    EXPECT_NE(englishText(e.detail).find("dialout"), std::string::npos);
    EXPECT_NE(englishText(e.detail).find("/dev/ttyS0"), std::string::npos);
}

} // namespace
} // namespace lowband::testing
