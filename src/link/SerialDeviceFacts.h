// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SystemRoot.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace lowband {

// A USB device of a maker of serial adapter chips, as sysfs describes it.
struct UsbAdapter {
    std::string vendorId;     // "067b", four hexadecimal digits as sysfs gives them
    std::string productId;    // "2303"
    std::string family;       // "Prolific"; empty for a maker not known here
    std::string manufacturer; // the device's own words, may be empty
    std::string product;
    std::string driver;            // the driver bound to its interface ("pl2303"), empty when none
    std::vector<std::string> ttys; // the serial ports bound to it: "ttyUSB0"
};

// What the system says of a device path, read through the root.
struct DeviceFacts {
    enum class Kind {
        Missing,     // no such file
        Unreachable, // it cannot be looked at (statError says why)
        NotADevice,  // a file, folder or other thing that is no character device
        Device,      // a character device
    };
    std::string device;
    Kind kind = Kind::Missing;
    int statError = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    dev_t number = 0;          // major and minor of a device
    std::string realPath;      // the node itself, links followed: what /proc/*/fd links name
    std::string ttyDriver;     // the tty driver of that number ("usbserial", "pty_slave"); empty: no tty
    std::string ttyDriverType; // "serial", "pty:slave", "system"
    std::string stableName;    // /dev/serial/by-id/... naming the same device
    std::optional<UsbAdapter> usb;

    bool isTty() const { return kind == Kind::Device && !ttyDriver.empty(); }
    bool isPseudoTerminal() const { return ttyDriverType.starts_with("pty"); }
};

DeviceFacts inspectDevice(const SystemRoot& root, const std::string& device);

// Every USB device of a known adapter maker plugged in, with the ports bound to it.
std::vector<UsbAdapter> usbSerialAdapters(const SystemRoot& root);

// Whether device name `a` comes before `b` when runs of digits count by their
// value, so that ttyUSB2 comes before ttyUSB10. Names equal in value
// ("ttyS01", "ttyS1") keep their plain order, so a list is the same on every scan.
bool deviceNameComesBefore(std::string_view a, std::string_view b);

// The serial ports on USB ("/dev/ttyUSB0", "/dev/ttyACM0"), in that order.
std::vector<std::string> usbSerialPorts(const SystemRoot& root);

// The USB device a tty of /sys/class/tty ("ttyUSB0") belongs to, when it is on USB.
std::optional<UsbAdapter> usbAdapterOfTty(const SystemRoot& root, const std::string& tty);

// The /dev/serial/by-id/ name of the device of that number, or empty: the
// name that stays the same whichever ttyUSB number the adapter gets.
std::string stableNameOf(const SystemRoot& root, dev_t number);

// The family of adapter chips a USB vendor id stands for ("0403": "FTDI"), or empty.
std::string_view chipFamily(std::string_view vendorId);

} // namespace lowband
