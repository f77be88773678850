// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SystemRoot.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace lowband::testing {

// A small system under a test folder, for the connection checks: sysfs, /proc,
// /etc and /dev as far as a test needs them. Device nodes cannot be made
// without privileges, so a tree's serial port is a link to the slave of a
// pseudo-terminal the tree opens, and /proc/tty/drivers says which driver its
// number belongs to.
class SystemTree {
public:
    SystemTree() : folder_("lowband-system-tree") {}
    ~SystemTree() {
        for (const int master : masters_) {
            ::close(master);
        }
    }
    SystemTree(const SystemTree&) = delete;
    SystemTree& operator=(const SystemTree&) = delete;

    SystemRoot root() const { return SystemRoot(folder_.path()); }
    std::filesystem::path at(const std::string& systemPath) const { return root().at(systemPath); }

    void file(const std::string& systemPath, const std::string& text) {
        std::filesystem::create_directories(at(systemPath).parent_path());
        std::ofstream(at(systemPath)) << text;
    }
    void link(const std::string& systemPath, const std::string& target) {
        std::filesystem::create_directories(at(systemPath).parent_path());
        std::filesystem::create_symlink(target, at(systemPath));
    }
    void folder(const std::string& systemPath) { std::filesystem::create_directories(at(systemPath)); }

    // A serial port at `device` whose tty driver is `driver` of `type`.
    // Returns its device number.
    dev_t serialPort(const std::string& device, const std::string& driver = "usbserial",
                     const std::string& type = "serial") {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        EXPECT_EQ(::grantpt(master), 0);
        EXPECT_EQ(::unlockpt(master), 0);
        masters_.push_back(master);
        const std::string slave = ::ptsname(master);
        // As an adapter's node is: read and write for its owner and group.
        EXPECT_EQ(::chmod(slave.c_str(), 0660), 0);
        link(device, slave);
        struct stat status {};
        EXPECT_EQ(::stat(slave.c_str(), &status), 0);
        drivers_ += driver + " /dev/" + driver + " " + std::to_string(major(status.st_rdev)) + " " +
                    std::to_string(minor(status.st_rdev)) + " " + type + "\n";
        file("/proc/tty/drivers", drivers_);
        return status.st_rdev;
    }

    // The sysfs folders of the USB device at bus position `position` ("1-1")
    // and of its first interface.
    static std::string usbDevice(const std::string& position) {
        return "/sys/devices/pci0000:00/0000:00:14.0/usb1/" + position;
    }
    static std::string usbInterface(const std::string& position) {
        return usbDevice(position) + "/" + position + ":1.0";
    }

    // A USB device as sysfs shows it, at bus position `position`.
    // With `tty` set, a usb-serial port of that name under its first interface,
    // bound to `driver`, for the device number given.
    void usbAdapter(const std::string& position, const std::string& vendor, const std::string& product,
                    const std::string& manufacturer, const std::string& productName,
                    const std::string& tty = {}, dev_t number = 0, const std::string& driver = {}) {
        const std::string device = usbDevice(position);
        file(device + "/idVendor", vendor + "\n");
        file(device + "/idProduct", product + "\n");
        file(device + "/manufacturer", manufacturer + "\n");
        file(device + "/product", productName + "\n");
        const std::string interface = usbInterface(position);
        folder(interface);
        link("/sys/bus/usb/devices/" + position, "../../../devices/pci0000:00/0000:00:14.0/usb1/" + position);
        if (tty.empty()) {
            return;
        }
        link(interface + "/driver", "../../../../../../bus/usb/drivers/" + driver);
        const std::string port = interface + "/" + tty;
        link(port + "/driver", "../../../../../../../bus/usb-serial/drivers/" + driver);
        ttyOf(port, tty, number);
    }

    // The tty `name` of the device at sysfs folder `device`, in /sys/class/tty
    // and, for a device number other than 0, in /sys/dev/char.
    void ttyOf(const std::string& device, const std::string& name, dev_t number = 0) {
        const std::filesystem::path tty = std::filesystem::path(device) / "tty" / name;
        link((tty / "device").string(), std::filesystem::path(device).lexically_relative(tty).string());
        link("/sys/class/tty/" + name, tty.lexically_relative("/sys/class/tty").string());
        if (number != 0) {
            link("/sys/dev/char/" + std::to_string(major(number)) + ":" + std::to_string(minor(number)),
                 tty.lexically_relative("/sys/dev/char").string());
        }
    }

    // This process as /proc/self/status tells it, and the user's lines in /etc.
    void identity(unsigned pid, unsigned uid, unsigned gid, const std::string& groups) {
        link("/proc/self", std::to_string(pid));
        file("/proc/" + std::to_string(pid) + "/status",
             "Name:\tlowband\nUid:\t" + std::to_string(uid) + "\t" + std::to_string(uid) + "\t" +
                 std::to_string(uid) + "\t" + std::to_string(uid) + "\nGid:\t" + std::to_string(gid) + "\t" +
                 std::to_string(gid) + "\t" + std::to_string(gid) + "\t" + std::to_string(gid) +
                 "\nGroups:\t" + groups + "\n");
        file("/proc/" + std::to_string(pid) + "/comm", "lowband\n");
    }

    // Another process, with a file descriptor on each target.
    void process(unsigned pid, const std::string& name, const std::vector<std::string>& openFiles) {
        file("/proc/" + std::to_string(pid) + "/comm", name + "\n");
        folder("/proc/" + std::to_string(pid) + "/fd");
        int fd = 3;
        for (const std::string& target : openFiles) {
            link("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd++), target);
        }
    }

    // The real path of a tree device: what a holder's descriptor points at.
    std::string realDevice(const std::string& device) const {
        return std::filesystem::canonical(at(device)).string();
    }

private:
    TestFolder folder_;
    std::vector<int> masters_;
    std::string drivers_;
};

} // namespace lowband::testing
