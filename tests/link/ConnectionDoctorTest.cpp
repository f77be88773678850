// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ConnectionDoctor.h"

#include "ExchangeFixture.h"
#include "SystemTree.h"
#include "link/DoctorText.h"
#include "link/FailureText.h"
#include "support/TextMessagePrint.h"

#include <gtest/gtest.h>

namespace lowband::testing {
namespace {

// Runs the connection doctor against a pretend system tree, a virtual clock and a scripted serial
// line, and checks its report, its callbacks and the texts made from them. A test calls start with
// the ports and then advances the clock, which drives the work; the callbacks note in the fixture
// what was announced. Comparing the keys of a port's checks in order shows how far the doctor got
// with it. The last tests need no run and fix the wording alone.
std::vector<std::string> checkNames(const PortReport& port) {
    std::vector<std::string> names;
    for (const CheckResult& check : port.checks) {
        names.push_back(check.nameKey);
    }
    return names;
}

class ConnectionDoctorTest : public ExchangeFixture {
protected:
    ConnectionDoctorTest() {
        const dev_t number = tree.serialPort("/dev/ttyUSB0");
        tree.usbAdapter("1-1", "067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller", "ttyUSB0",
                        number, "pl2303");
        // Identity 0 is root, which may open the port whatever its group, so the access check does
        // not end the run early.
        tree.identity(5000, 0, 0, "0");
        doctor.onPortChecked = [this](const PortReport& port) { checked.push_back(port.device); };
        doctor.onFinished = [this](const DoctorReport&) { ++finished; };
    }

    SystemTree tree;
    // Declared after tree because it is built from tree.root(); clock and serial belong to the
    // base class and exist before both.
    ConnectionDoctor doctor{tree.root(), clock, serial};
    std::vector<std::string> checked;
    int finished = 0;
};

TEST_F(ConnectionDoctorTest, EveryPortIsCheckedInTurnAndTheReportSaysWhichHasTheRadio) {
    // The first port is not in the tree, so its checks end with the device check and it is never
    // opened. The second passes every stage up to the line check.
    doctor.start({"/dev/ttyACM3", "/dev/ttyUSB0"});
    clock.runUntilIdle();

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(checked, (std::vector<std::string>{"/dev/ttyACM3", "/dev/ttyUSB0"}));
    const DoctorReport& report = doctor.report();
    ASSERT_EQ(report.ports.size(), 2u);
    EXPECT_EQ(checkNames(report.ports[0]), std::vector<std::string>{"DoctorCheckDevice"});
    EXPECT_FALSE(report.ports[0].radioAnswers);
    EXPECT_EQ(checkNames(report.ports[1]),
              (std::vector<std::string>{"DoctorCheckDevice", "DoctorCheckAccess", "DoctorCheckHolders",
                                        "DoctorCheckLine"}));
    EXPECT_TRUE(report.ports[1].radioAnswers);
    EXPECT_TRUE(report.radioFound());
    EXPECT_EQ(serial.openedDevices, std::vector<std::string>{"/dev/ttyUSB0"});
    // The system checks are kept once for the whole run, apart from the two ports.
    EXPECT_EQ(report.system.size(), 3u);

    const LanguageTexts texts;
    EXPECT_EQ(radioSummaryText(texts, report), "A radio answers on /dev/ttyUSB0.");
}

TEST_F(ConnectionDoctorTest, APortAnotherProgramHoldsIsNotOpened) {
    tree.process(777, "minicom", {tree.realDevice("/dev/ttyUSB0")});
    doctor.start({"/dev/ttyUSB0"});
    clock.runUntilIdle();

    EXPECT_EQ(serial.opens, 0);
    // The port's list still ends with an entry for the line, which says that it was not tried.
    EXPECT_EQ(doctor.report().ports[0].checks.back(), lineNotTried());
    EXPECT_FALSE(doctor.report().radioFound());
}

TEST_F(ConnectionDoctorTest, CancelledItReportsNothingMore) {
    doctor.start({"/dev/ttyUSB0"});
    // At 1 ms a byte the eight bytes of the program command alone take 8 ms, so after 3 ms the
    // port is open and the exchange is still under way.
    clock.runForUs(3'000);
    EXPECT_TRUE(serial.isOpen());
    doctor.cancel();
    // Gives anything still scheduled the chance to run, so that a late callback would show in the
    // counts below.
    clock.runUntilIdle();
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(checked.empty());
}

TEST_F(ConnectionDoctorTest, WithNoPortNamedTheChosenOneComesFirstAndNoPortTwice) {
    // The chosen port comes first even though it does not exist in this tree.
    EXPECT_EQ(portsToCheck(tree.root(), "/dev/ttyACM3"),
              (std::vector<std::string>{"/dev/ttyACM3", "/dev/ttyUSB0"}));
    tree.link("/dev/serial/by-id/usb-Prolific-if00-port0", "../../ttyUSB0");
    // The link and /dev/ttyUSB0 are one device, so it is listed once, under the name that was
    // chosen.
    EXPECT_EQ(portsToCheck(tree.root(), "/dev/serial/by-id/usb-Prolific-if00-port0"),
              std::vector<std::string>{"/dev/serial/by-id/usb-Prolific-if00-port0"});
    EXPECT_EQ(portsToCheck(tree.root(), ""), std::vector<std::string>{"/dev/ttyUSB0"});
}

TEST(DoctorText, AProblemShowsItsVerdictFindingsAndFix) {
    const LanguageTexts texts;
    const CheckResult check{"DoctorCheckDevice",
                            Verdict::Problem,
                            {TextMessage::of("DoctorNoSuchDevice", "/dev/ttyUSB0")},
                            TextMessage::of("DoctorFixPlugIn")};
    EXPECT_EQ(
        checksText(texts, "/dev/ttyUSB0", {check}),
        "/dev/ttyUSB0\n"
        "  [problem] Device: /dev/ttyUSB0 does not exist.\n"
        "    Fix: Plug the cable in fully, or choose the port it is on (lowband-cli ports lists them).\n");
}

TEST(DoctorPointer, EndsTheMessagesOfNoReplyAndOfAPortThatCannotBeOpened) {
    const LanguageTexts texts;
    const std::string pointer = "Check Connection... (lowband-cli doctor) can tell why.";
    // The failure's key alone does not decide: connError gets the pointer when its cause is
    // NoReply and none when it is LineFailed.
    EXPECT_EQ(doctorPointer(texts, {"connError", TextMessage::of("NoReply", "/dev/ttyUSB0")}), pointer);
    EXPECT_EQ(doctorPointer(texts, {"MsgComError", TextMessage::of("SerialInUse", "/dev/ttyUSB0")}), pointer);
    // An unplugged adapter mid-transfer, and failures of the radio's own words, need no doctor.
    EXPECT_EQ(doctorPointer(texts, {"connError", TextMessage::of("LineFailed", "/dev/ttyUSB0", "gone")}), "");
    EXPECT_EQ(doctorPointer(texts, {"MsgBackupReadFailed", {}}), "");
    // With no cause to show, the detail consists of the pointer alone.
    EXPECT_EQ(failureDetailText(texts, {"MsgComError", {}}), pointer);
}

} // namespace
} // namespace lowband::testing
