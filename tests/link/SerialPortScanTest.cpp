// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialPortScan.h"

#include "SystemTree.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace lowband {

// Builds small sysfs and /dev trees in a test folder and checks the exact list that
// detectedSerialPorts gives for each. Every row of the case table pairs a build function with the
// ports expected; the single parameterized test runs the builder on its fixture's tree, scans from
// the tree's root and compares the two vectors, order included. The PrintTo overloads are picked
// up by gtest through argument-dependent lookup, so a failed comparison shows readable ports and
// case names instead of raw bytes.
void PrintTo(const DetectedPort& port, std::ostream* os) {
    *os << "{" << port.device << ", \"" << port.description << "\", " << port.stableName << "}";
}

namespace testing {
namespace {

constexpr const char* kFtdiStableName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";

struct ScanCase {
    const char* name;
    // A plain function pointer, so a lambda in the table must capture nothing to convert to it.
    void (*build)(SystemTree& tree);
    std::vector<DetectedPort> ports;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

// What sysfs shows of ttys with nothing behind them: consoles, virtual
// terminals, the pseudo-terminal multiplexer.
void virtualTtys(SystemTree& tree) {
    // Each gets a folder and a class link but no "device" entry, which is what sets it apart from
    // the ttys made by ttyOf.
    for (const char* name : {"console", "tty", "tty1", "ptmx"}) {
        tree.folder(std::string("/sys/devices/virtual/tty/") + name);
        tree.link(std::string("/sys/class/tty/") + name, std::string("../../devices/virtual/tty/") + name);
    }
}

class SerialPortScan : public ::testing::TestWithParam<ScanCase> {
protected:
    // gtest makes a new fixture for each case, so no case sees another's files.
    SystemTree tree;
};

TEST_P(SerialPortScan, ListsTheTtysWithADeviceBehindThem) {
    GetParam().build(tree);
    EXPECT_EQ(detectedSerialPorts(tree.root()), GetParam().ports);
}

const ScanCase kScanCases[] = {
    {"NoSysfs", [](SystemTree&) {}, {}},
    {"UsbSerialAdapterWithItsProductAndStableName",
     [](SystemTree& tree) {
         // The number of the node goes on to usbAdapter, which links it under /sys/dev/char and so
         // ties the /dev entry to its sysfs tty.
         const dev_t number = tree.serialPort("/dev/ttyUSB0");
         tree.usbAdapter("1-1", "0403", "6001", "FTDI", "FT232R USB UART", "ttyUSB0", number, "ftdi_sio");
         tree.link(kFtdiStableName, "../../ttyUSB0");
     },
     {{"/dev/ttyUSB0", "FT232R USB UART", kFtdiStableName}}},
    {"StableNameOfAnotherDeviceIsNotTaken",
     [](SystemTree& tree) {
         tree.serialPort("/dev/ttyUSB1");
         const dev_t other = tree.serialPort("/dev/ttyUSB0");
         // The only by-id link leads to ttyUSB0, so this port must come out with an empty stable
         // name although both adapters are of the same make and product.
         tree.usbAdapter("1-1", "0403", "6001", "FTDI", "FT232R USB UART", "ttyUSB1", 0, "ftdi_sio");
         tree.usbAdapter("1-2", "0403", "6001", "FTDI", "FT232R USB UART", "ttyUSB0", other, "ftdi_sio");
         tree.link(kFtdiStableName, "../../ttyUSB0");
     },
     {{"/dev/ttyUSB0", "FT232R USB UART", kFtdiStableName}, {"/dev/ttyUSB1", "FT232R USB UART", ""}}},
    {"AcmPortUnderItsInterface",
     [](SystemTree& tree) {
         tree.usbAdapter("1-3", "2e8a", "000a", "Raspberry Pi", "Pico");
         // The tty hangs directly from the interface, with no usb-serial port folder between them,
         // and the product name must still be found.
         tree.ttyOf(SystemTree::usbInterface("1-3"), "ttyACM0");
     },
     {{"/dev/ttyACM0", "Pico", ""}}},
    {"BuiltInUartsLeftOut",
     [](SystemTree& tree) {
         tree.ttyOf("/sys/devices/pnp0/00:00", "ttyS0");
         tree.ttyOf("/sys/devices/platform/serial8250/serial8250:0/serial8250:0.1", "ttyS1");
     },
     {}},
    {"TtySOnUsbKeptThoughItNamesNoProduct",
     [](SystemTree& tree) {
         tree.usbAdapter("1-4", "1a86", "7523", "", "");
         tree.ttyOf(SystemTree::usbInterface("1-4") + "/ttyS4", "ttyS4");
     },
     {{"/dev/ttyS4", "", ""}}},
    {"PlatformUartKeptWithoutDescription",
     [](SystemTree& tree) { tree.ttyOf("/sys/devices/platform/soc/fe201000.serial", "ttyAMA0"); },
     {{"/dev/ttyAMA0", "", ""}}},
    {"ConsolesAndTerminalsLeftOut", virtualTtys, {}},
    {"PortWithItsDeviceGoneLeftOut",
     [](SystemTree& tree) {
         // The link's target is never made, so "device" dangles while the tty folder and its class
         // link both exist.
         tree.link("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-5/1-5:1.0/ttyUSB3/tty/ttyUSB3/device",
                   "../../../1-5:1.0/ttyUSB3-gone");
         tree.link("/sys/class/tty/ttyUSB3", "../../devices/pci0000:00/0000:00:14.0/usb1/1-5/1-5:1.0/ttyUSB3/"
                                             "tty/ttyUSB3");
     },
     {}},
    {"ByNameWithNumbersInOrder",
     [](SystemTree& tree) {
         virtualTtys(tree);
         // Created out of order on purpose: plain text order would put ttyUSB10 before ttyUSB2.
         for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyUSB1"}) {
             tree.ttyOf(std::string("/sys/devices/platform/uart-") + name, name);
         }
     },
     {{"/dev/ttyACM0", "", ""},
      {"/dev/ttyUSB1", "", ""},
      {"/dev/ttyUSB2", "", ""},
      {"/dev/ttyUSB10", "", ""}}},
};

// The case name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Trees, SerialPortScan, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

} // namespace
} // namespace testing
} // namespace lowband
