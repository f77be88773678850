// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadFaults.h"

#include "link/qt/QtSerialControl.h"
#include "settings/LanguageTexts.h"

#include "emulator/PseudoTerminal.h"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <unistd.h>

namespace lowband::testing {
namespace {

// A read of the port that fails once mid-reply, and how the port takes it.
struct ReadFaultCase {
    const char* name;
    ReadFault fault;
    bool lineSurvives; // the reply still arrives whole; otherwise the port reports the device gone
};

void PrintTo(const ReadFaultCase& c, std::ostream* os) {
    *os << c.name;
}

// The descriptors open on `path` in this process.
std::set<int> descriptorsOn(const std::string& path) {
    std::set<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == path) {
            found.insert(std::stoi(entry.path().filename().string()));
        }
    }
    return found;
}

class SerialReadFaultTest : public ::testing::TestWithParam<ReadFaultCase> {
protected:
    SerialReadFaultTest() {
        port.onError = [this](const TextMessage& message) {
            ++errors;
            lastError = englishText(message);
        };
    }

    // The port's own descriptor: the one on the slave its opening added.
    int openPort() {
        const std::set<int> before = descriptorsOn(pty.slavePath());
        SerialOpenError error;
        EXPECT_TRUE(port.open(pty.slavePath(), error));
        for (int descriptor : descriptorsOn(pty.slavePath())) {
            if (!before.count(descriptor)) {
                return descriptor;
            }
        }
        return -1;
    }

    void send(const std::string& bytes) const {
        EXPECT_EQ(::write(pty.master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    PseudoTerminal pty;
    QtSerialControl port;
    int errors = 0;
    std::string lastError;
};

TEST_P(SerialReadFaultTest, OneFailedReadMidReply) {
    const ReadFaultCase& c = GetParam();
    const int descriptor = openPort();
    ASSERT_GE(descriptor, 0);
    port.setReceiveThreshold(0);
    send(std::string("\x57\x00\x28", 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.bytesAvailable() == 3; }, 2000));

    const int takenBefore = readFaultsTaken();
    failNextRead(descriptor, c.fault);
    send(std::string("\x08\x01\x02\x03", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readFaultsTaken() > takenBefore; }, 2000));

    if (c.lineSurvives) {
        // The bytes the failed read left in the driver come on the next one.
        send("\x04\x05");
        EXPECT_TRUE(QTest::qWaitFor([&] { return port.bytesAvailable() == 9; }, 2000));
        EXPECT_EQ(port.readAll(), (std::vector<std::uint8_t>{0x57, 0x00, 0x28, 0x08, 1, 2, 3, 4, 5}));
        EXPECT_TRUE(port.isOpen());
        EXPECT_EQ(errors, 0) << lastError;
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors > 0; }, 2000));
    EXPECT_FALSE(port.isOpen());
    // An end of file is the device closing: no system text, which would be
    // whatever an earlier call left behind.
    EXPECT_EQ(lastError, "the device went away (unplugged?)");
    QTest::qWait(50);
    EXPECT_EQ(errors, 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, SerialReadFaultTest,
                         ::testing::Values(ReadFaultCase{"WouldBlock", ReadFault{-1, EAGAIN}, true},
                                           ReadFaultCase{"Interrupted", ReadFault{-1, EINTR}, true},
                                           ReadFaultCase{"EndOfFile", ReadFault{0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lowband::testing
