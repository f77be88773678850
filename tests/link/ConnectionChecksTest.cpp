// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ConnectionChecks.h"

#include "SystemTree.h"
#include "link/SerialDeviceFacts.h"
#include "support/TextMessagePrint.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

namespace lowband::testing {
namespace {

// Builds a pretend system tree for each test and compares what the connection checks conclude from
// it: the verdict, the findings as message keys with arguments, and the suggested fix. A test
// first adds adapters, files or processes to the tree, then inspects a device path below
// tree.root() and hands the resulting facts to the device, access or holders check; the system
// checks take the root alone. The order matters, since a check can see only what the tree holds
// when it is called.
constexpr const char* kPort = "/dev/ttyUSB0";

// EXPECT_EQ cannot deduce a type from bare braces, so expected lists pass through here to become a
// vector.
std::vector<TextMessage> findings(std::initializer_list<TextMessage> messages) {
    return messages;
}

// The group that owns the tree's serial ports: the pseudo-terminals' own.
gid_t portGroup(const SystemTree& tree) {
    // The struct keyword is needed because the function stat hides the type of the same name. The
    // braces zero the structure, so after a failed call, which the expectation records, the result
    // is group 0.
    struct stat status {};
    EXPECT_EQ(::stat(tree.at(kPort).c_str(), &status), 0);
    return status.st_gid;
}

// GoogleTest makes a new fixture, and so a new tree, for each test. A test that wants the port has
// to create it first.
class ConnectionChecks : public ::testing::Test {
protected:
    // A Prolific adapter on ttyUSB0 with its stable name.
    void plugInProlific() {
        // The port comes first because serialPort returns the device number that the adapter entry
        // below must carry; that way both describe one port.
        number = tree.serialPort(kPort);
        tree.usbAdapter("1-1", "067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller", "ttyUSB0",
                        number, "pl2303");
        // The target is relative, so it stays inside the tree: two levels up from
        // /dev/serial/by-id is the tree's own /dev.
        tree.link("/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0",
                  "../../ttyUSB0");
    }

    // Finds a check by key and not by position, so the tests do not depend on the order of the
    // system checks. For a missing key it records a failure and returns a default result, after
    // which the caller's own expectations may fail as well.
    CheckResult checkNamed(const std::vector<CheckResult>& checks, const std::string& name) {
        for (const CheckResult& check : checks) {
            if (check.nameKey == name) {
                return check;
            }
        }
        // FAIL() would not compile here, since it returns without a value from a function that
        // must return one.
        ADD_FAILURE() << "no check " << name;
        return {};
    }

    SystemTree tree;
    // Stays 0 until plugInProlific has run.
    dev_t number = 0;
};

TEST_F(ConnectionChecks, AProlificAdapterIsNamedByMakerIdsDriverAndStableName) {
    plugInProlific();
    const CheckResult device = deviceCheck(inspectDevice(tree.root(), kPort));
    EXPECT_EQ(device.verdict, Verdict::Ok);
    EXPECT_EQ(
        device.findings,
        findings({TextMessage::of("DoctorUsbAdapter", kPort, "Prolific",
                                  "Prolific Technology Inc. USB-Serial Controller", "067b", "2303", "pl2303"),
                  TextMessage::of("DoctorStableName",
                                  "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-"
                                  "port0")}));
    EXPECT_TRUE(device.fix.empty());

    // The system check puts maker, ids and port into one string, where the device check above
    // passes them as separate arguments.
    const CheckResult adapters = checkNamed(systemChecks(tree.root()), "DoctorCheckAdapters");
    EXPECT_EQ(adapters.verdict, Verdict::Ok);
    EXPECT_EQ(adapters.findings,
              findings({TextMessage::of("DoctorAdaptersBound", "Prolific 067b:2303 /dev/ttyUSB0")}));
    EXPECT_EQ(usbSerialPorts(tree.root()), std::vector<std::string>{kPort});
}

// The adapter is added with neither port nor driver, so the system check finds it unbound. The
// device check fails for a reason of its own: nothing has created kPort in this tree.
TEST_F(ConnectionChecks, AnFtdiAdapterWithAZeroedProductIdHasNoPortAndTheFixBindsItsDriver) {
    tree.usbAdapter("1-2", "0403", "0000", "FTDI", "FT232R USB UART");
    const std::vector<CheckResult> system = systemChecks(tree.root());
    const CheckResult adapters = checkNamed(system, "DoctorCheckAdapters");
    EXPECT_EQ(adapters.verdict, Verdict::Problem);
    EXPECT_EQ(adapters.findings, findings({TextMessage::of("DoctorAdapterUnbound", "FTDI",
                                                           "FTDI FT232R USB UART", "0403", "0000")}));
    EXPECT_EQ(adapters.fix, TextMessage::of("DoctorFixErasedFtdi"));

    const CheckResult device = deviceCheck(inspectDevice(tree.root(), kPort));
    EXPECT_EQ(device.verdict, Verdict::Problem);
    EXPECT_EQ(device.findings, findings({TextMessage::of("DoctorNoSuchDevice", kPort)}));
    EXPECT_EQ(device.fix, TextMessage::of("DoctorFixPlugIn"));
    EXPECT_TRUE(usbSerialPorts(tree.root()).empty());
}

// The doctor checks the ports on USB in the order the Port menu lists them.
TEST_F(ConnectionChecks, PortsOnUsbAreCheckedInNumberOrder) {
    // As plain text ttyUSB10 would sort before ttyUSB2, because '1' comes before '2'. The expected
    // list therefore holds only if the digits are compared as a number, 2 before 10.
    tree.usbAdapter("1-1", "0403", "6001", "FTDI", "FT232R USB UART", "ttyUSB10", makedev(188, 10), "ftdi_sio");
    tree.usbAdapter("1-2", "0403", "6001", "FTDI", "FT232R USB UART", "ttyUSB2", makedev(188, 2), "ftdi_sio");
    tree.usbAdapter("1-3", "2341", "0043", "Arduino", "Uno", "ttyACM0", makedev(166, 0), "cdc_acm");
    EXPECT_EQ(usbSerialPorts(tree.root()),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
}

TEST_F(ConnectionChecks, WhatIsNoSerialPortIsNamedForWhatItIs) {
    tree.file("/home/alice/channels.dat", "not a port");
    tree.folder("/dev/serial");
    tree.link("/dev/lowband-null", "/dev/null"); // a character device with no tty driver
    struct Case {
        const char* device;
        Verdict verdict;
        TextMessage finding;
    };
    // For a file or a folder the kind is a nested message, not plain text. The linked device is
    // reported under the path that was asked for, not under the link's target.
    const Case cases[] = {
        {"/dev/ttyUSB9", Verdict::Problem, TextMessage::of("DoctorNoSuchDevice", "/dev/ttyUSB9")},
        {"/home/alice/channels.dat", Verdict::Problem,
         TextMessage::of("DoctorNotADevice", "/home/alice/channels.dat", TextMessage::of("KindRegularFile"))},
        {"/dev/serial", Verdict::Problem,
         TextMessage::of("DoctorNotADevice", "/dev/serial", TextMessage::of("KindFolder"))},
        {"/dev/lowband-null", Verdict::Problem, TextMessage::of("DoctorNotATty", "/dev/lowband-null")},
    };
    for (const Case& c : cases) {
        const CheckResult check = deviceCheck(inspectDevice(tree.root(), c.device));
        EXPECT_EQ(check.verdict, c.verdict) << c.device;
        EXPECT_EQ(check.findings, findings({c.finding})) << c.device;
        // Only the presence of a fix is required here; its wording is left open.
        EXPECT_FALSE(check.fix.empty()) << c.device;
    }
}

TEST_F(ConnectionChecks, APseudoTerminalIsAProgramsLine) {
    // The two extra arguments give the driver's name and type. They set this port apart from the
    // default one, and the verdict is still Ok although no USB adapter stands behind it.
    tree.serialPort("/dev/pts/7", "pty_slave", "pty:slave");
    const CheckResult check = deviceCheck(inspectDevice(tree.root(), "/dev/pts/7"));
    EXPECT_EQ(check.verdict, Verdict::Ok);
    EXPECT_EQ(check.findings, findings({TextMessage::of("DoctorPseudoTerminal", "/dev/pts/7")}));
}

// Who the process is and what /etc/group says of the port's group.
struct AccessCase {
    const char* name;
    const char* members;  // of the port's group
    bool processHasGroup; // among the login's groups
    bool statusReadable;  // /proc/self/status
    Verdict verdict;
    const char* findingKey; // the last finding
    // Empty where no fix is expected, as in the Ok and CannotTell cases.
    const char* fixKey;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AccessCase.
void PrintTo(const AccessCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because ConnectionChecks is already a Test; TestWithParam would bring in
// a second Test base.
class AccessChecks : public ConnectionChecks, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessChecks, TellWhetherThisProcessMayOpenThePortAndWhy) {
    const AccessCase& c = GetParam();
    plugInProlific();
    // The group's id depends on the machine that runs the test, so it is read from the port and
    // then given the name dialout in the tree's /etc/group.
    const gid_t group = portGroup(tree);
    tree.file("/etc/passwd",
              "root:x:0:0:root:/root:/bin/sh\nalice:x:4242:4242:Alice:/home/alice:/bin/bash\n");
    tree.file("/etc/group", "dialout:x:" + std::to_string(group) + ":" + c.members + "\nalice:x:4242:\n");
    // Without this call the process has no identity to read, and the check has to answer
    // CannotTell.
    if (c.statusReadable) {
        // The last argument lists the login's groups. If the port's group were 20, it would be
        // "4242 20" for a login that has the group and "4242 24" for one that has not.
        tree.identity(5000, 4242, 4242, c.processHasGroup ? "4242 " + std::to_string(group) : "4242 24");
    }
    const CheckResult check = accessCheck(tree.root(), inspectDevice(tree.root(), kPort));
    EXPECT_EQ(check.verdict, c.verdict);
    // Fatal, because the lines below index both findings.
    ASSERT_EQ(check.findings.size(), 2u);
    EXPECT_EQ(check.findings[0].key(), "DoctorOwnership");
    EXPECT_EQ(check.findings[0].arguments()[1], TextMessage::plain("dialout"));
    // This mode gives the group read and write and gives others nothing, so for a user who does
    // not own the port, membership of the group decides.
    EXPECT_EQ(check.findings[0].arguments()[2], TextMessage::plain("rw-rw----"));
    EXPECT_EQ(check.findings[1].key(), c.findingKey);
    EXPECT_EQ(check.fix.key(), c.fixKey);
}

// In the second and third cases the process lacks the group alike; what /etc/group says decides
// between them. A listed user needs a new login, an unlisted one has to join the group first. The
// lambda makes the case name part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessChecks,
    ::testing::Values(AccessCase{"InTheGroup", "alice", true, true, Verdict::Ok, "DoctorMayOpen", ""},
                      AccessCase{"ListedButNotInThisLogin", "bob,alice", false, true, Verdict::Problem,
                                 "DoctorGroupNotYet", "DoctorFixLogInAgain"},
                      AccessCase{"NotListed", "bob", false, true, Verdict::Problem, "DoctorNotInGroup",
                                 "DoctorFixJoinGroup"},
                      AccessCase{"WhoItIsUnknown", "alice", false, false, Verdict::CannotTell,
                                 "DoctorNoIdentity", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The table above compares keys only. This test fixes the arguments too: user and group in the
// finding, the group alone in the fix.
TEST_F(ConnectionChecks, AListedUserIsToldTheGroupAndTheFixNamesIt) {
    plugInProlific();
    const gid_t group = portGroup(tree);
    tree.file("/etc/passwd", "alice:x:4242:4242:Alice:/home/alice:/bin/bash\n");
    tree.file("/etc/group", "dialout:x:" + std::to_string(group) + ":alice\n");
    tree.identity(5000, 4242, 4242, "4242");
    const CheckResult check = accessCheck(tree.root(), inspectDevice(tree.root(), kPort));
    EXPECT_EQ(check.findings[1], TextMessage::of("DoctorGroupNotYet", "alice", "dialout"));
    EXPECT_EQ(check.fix, TextMessage::of("DoctorFixLogInAgain", "dialout"));
}

TEST_F(ConnectionChecks, AnotherProcessHoldingThePortIsNamedAndOurOwnIsNot) {
    plugInProlific();
    tree.identity(5000, 0, 0, "0");
    // Process 5000 holds the port as well, but the identity above makes it this process, so it is
    // not counted. Process 778 holds something else, which leaves 777 alone.
    tree.process(5000, "lowband", {tree.realDevice(kPort)});
    tree.process(777, "minicom", {"/dev/null", tree.realDevice(kPort)});
    tree.process(778, "bash", {"/dev/null"});
    // Starts as the opposite of the expected value, so the test fails if the check never writes
    // it.
    bool held = false;
    const CheckResult check = holdersCheck(tree.root(), inspectDevice(tree.root(), kPort), held);
    EXPECT_TRUE(held);
    EXPECT_EQ(check.verdict, Verdict::Problem);
    EXPECT_EQ(check.findings, findings({TextMessage::of("DoctorHeldBy", "minicom (777)")}));
    // The fix takes the bare process number, while the finding shows name and number.
    EXPECT_EQ(check.fix, TextMessage::of("DoctorFixCloseHolders", "777"));
}

TEST_F(ConnectionChecks, APortNoOneElseHoldsIsFree) {
    plugInProlific();
    tree.identity(5000, 0, 0, "0");
    tree.process(5000, "lowband", {tree.realDevice(kPort)});
    tree.process(778, "bash", {"/dev/null"});
    // Starts true to prove that the check clears it when the only holder is this process.
    bool held = true;
    const CheckResult check = holdersCheck(tree.root(), inspectDevice(tree.root(), kPort), held);
    EXPECT_FALSE(held);
    EXPECT_EQ(check.verdict, Verdict::Ok);
    EXPECT_EQ(check.findings, findings({TextMessage::of("DoctorNotHeld")}));
}

TEST_F(ConnectionChecks, APseudoTerminalsFarEndHoldingItIsNoOtherProgram) {
    const dev_t number = tree.serialPort("/dev/pts/7", "pty_slave", "pty:slave");
    tree.identity(5000, 0, 0, "0");
    // The emulator keeps the slave open beside its master; a terminal program holds the slave only.
    tree.process(700, "lowband-radio", {"/dev/ptmx", tree.realDevice("/dev/pts/7")});
    // The index ties the /dev/ptmx that process 700 holds to this very slave, so it is taken from
    // the port's own minor number. For minor 7 the last line reads tty-index 7.
    tree.file("/proc/700/fdinfo/3",
              "pos:\t0\nflags:\t02\ntty-index:\t" + std::to_string(minor(number)) + "\n");
    bool held = true;
    CheckResult check = holdersCheck(tree.root(), inspectDevice(tree.root(), "/dev/pts/7"), held);
    EXPECT_FALSE(held);
    // The far end is still mentioned, in a second finding, but it does not make the port held.
    EXPECT_EQ(check.findings, findings({TextMessage::of("DoctorNotHeld"),
                                        TextMessage::of("DoctorFarEnd", "lowband-radio (700)")}));

    // This process has the slave open without a master, so it counts as a holder. Once there is
    // one, its finding is the only one and the far end is no longer listed.
    tree.process(701, "screen", {tree.realDevice("/dev/pts/7")});
    check = holdersCheck(tree.root(), inspectDevice(tree.root(), "/dev/pts/7"), held);
    EXPECT_TRUE(held);
    EXPECT_EQ(check.findings, findings({TextMessage::of("DoctorHeldBy", "screen (701)")}));
}

TEST_F(ConnectionChecks, BrlttysRuleThatClaimsThePluggedInAdapterIsAProblem) {
    tree.usbAdapter("1-3", "1a86", "7523", "QinHeng Electronics", "CH340 serial converter");
    // The active rule carries the ids of the adapter plugged in above, 1a86 and 7523; the
    // commented line names a pair that is not present.
    tree.file("/usr/lib/udev/rules.d/85-brltty.rules",
              "# ENV{PRODUCT}==\"10c4/ea60/*\" is commented out\n"
              "ENV{PRODUCT}==\"1a86/7523/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\", GOTO=\"brltty_usb_run\"\n");
    const std::vector<CheckResult> system = systemChecks(tree.root());
    const CheckResult brltty = checkNamed(system, "DoctorCheckBrltty");
    EXPECT_EQ(brltty.verdict, Verdict::Problem);
    EXPECT_EQ(brltty.findings,
              findings({TextMessage::of("DoctorBrlttyClaims", "/usr/lib/udev/rules.d/85-brltty.rules", "WCH",
                                        "1a86", "7523")}));
    EXPECT_EQ(brltty.fix, TextMessage::of("DoctorFixBrltty"));
    // The adapter has no port either, and its check gives the same fix, so both results point to
    // one cause.
    EXPECT_EQ(checkNamed(system, "DoctorCheckAdapters").fix, TextMessage::of("DoctorFixBrltty"));
}

TEST_F(ConnectionChecks, BrlttysRuleIsHarmlessWhenItNamesNoAdapterPresentOrIsOverridden) {
    tree.usbAdapter("1-3", "10c4", "ea60", "Silicon Labs", "CP2102 USB to UART Bridge Controller");
    // The adapter present, 10c4/ea60, appears only in the commented line, and the active rule is
    // for one that is absent. A search that overlooked the leading # would report a problem here.
    tree.file("/usr/lib/udev/rules.d/85-brltty.rules",
              "# ENV{PRODUCT}==\"10c4/ea60/*\"\n"
              "ENV{PRODUCT}==\"1a86/7523/*\", GOTO=\"brltty_usb_run\"\n");
    // Compares the whole result, which also proves that no fix is offered.
    EXPECT_EQ(
        checkNamed(systemChecks(tree.root()), "DoctorCheckBrltty"),
        (CheckResult{"DoctorCheckBrltty",
                     Verdict::Ok,
                     findings({TextMessage::of("DoctorBrlttyIdle", "/usr/lib/udev/rules.d/85-brltty.rules")}),
                     {}}));

    tree.file("/usr/lib/udev/rules.d/85-brltty.rules",
              "ENV{PRODUCT}==\"10c4/ea60/*\", GOTO=\"brltty_usb_run\"\n");
    // The rule now does name the adapter, but udev lets a file in /etc/udev/rules.d replace the
    // one of the same name under /usr/lib, so the rule has no effect.
    tree.file("/etc/udev/rules.d/85-brltty.rules", "");
    EXPECT_EQ(checkNamed(systemChecks(tree.root()), "DoctorCheckBrltty").verdict, Verdict::Ok);
}

TEST_F(ConnectionChecks, ModemManagerRunningCannotBeRuledOut) {
    EXPECT_EQ(checkNamed(systemChecks(tree.root()), "DoctorCheckModemManager").verdict, Verdict::Ok);
    // The process has no device open; its name alone moves the verdict from Ok to CannotTell.
    tree.process(612, "ModemManager", {});
    const CheckResult check = checkNamed(systemChecks(tree.root()), "DoctorCheckModemManager");
    EXPECT_EQ(check.verdict, Verdict::CannotTell);
    EXPECT_EQ(check.fix, TextMessage::of("DoctorFixModemManager"));
}

} // namespace
} // namespace lowband::testing
