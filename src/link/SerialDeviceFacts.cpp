// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialDeviceFacts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <utility>

namespace lowband {

namespace {

namespace fs = std::filesystem;

// USB vendor ids of the makers of serial adapter chips.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kChipFamilies = {{
    {"0403", "FTDI"},
    {"067b", "Prolific"},
    {"10c4", "Silicon Labs"},
    {"1a86", "WCH"},
    {"04d8", "Microchip"},
    {"0557", "ATEN"},
    {"9710", "MosChip"},
}};

// How deep below a USB device its serial ports lie (interface, port, tty folder).
constexpr int kTtySearchDepth = 4;

// A sysfs attribute: one line.
std::string lineOf(const fs::path& file) {
    // A missing or unreadable file gives an empty string, which the callers take as "no such
    // attribute".
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The tty driver that owns a device number, from /proc/tty/drivers:
//   name  node  major  minor-or-range  type
void findTtyDriver(const SystemRoot& root, DeviceFacts& facts) {
    const std::optional<std::string> drivers = root.read("/proc/tty/drivers");
    if (!drivers) {
        // The driver fields keep their defaults when the table cannot be read.
        return;
    }
    const unsigned wantedMajor = major(facts.number);
    const unsigned wantedMinor = minor(facts.number);
    std::istringstream lines(*drivers);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, node, minors, type;
        unsigned majorNumber = 0;
        // Example line: usbserial /dev/ttyUSB 188 0-511 serial. A line with fewer fields, or
        // without a number in third place, is passed over like one of another major.
        if (!(fields >> name >> node >> majorNumber >> minors >> type) || majorNumber != wantedMajor) {
            continue;
        }
        unsigned low = 0, high = 0;
        const std::size_t dash = minors.find('-');
        try {
            // Without a dash, substr takes the whole text, and the single minor becomes both ends
            // of the range.
            low = static_cast<unsigned>(std::stoul(minors.substr(0, dash)));
            high =
                dash == std::string::npos ? low : static_cast<unsigned>(std::stoul(minors.substr(dash + 1)));
        } catch (const std::exception&) {
            // std::stoul throws on text that is no number or is too large; only this line is given
            // up.
            continue;
        }
        // Both ends belong to the range. The major alone does not decide, as drivers can share
        // one: consoles and ttyS ports both use major 4.
        if (wantedMinor >= low && wantedMinor <= high) {
            facts.ttyDriver = name;
            facts.ttyDriverType = type;
            return;
        }
    }
}

bool isTtyName(const std::string& name) {
    // Accepts ttyUSB0 but not the plain "tty" folder that sysfs places above it. The cast is
    // needed because std::isdigit is undefined for negative char values.
    return name.size() > 3 && name.starts_with("tty") &&
           std::isdigit(static_cast<unsigned char>(name.back())) != 0;
}

std::vector<std::string> ttysBelow(const fs::path& usbDevice) {
    std::vector<std::string> ttys;
    std::error_code error;
    fs::recursive_directory_iterator it(usbDevice, error), end;
    for (; !error && it != end; it.increment(error)) {
        // Direct children have depth 0. An entry at depth 4 is still looked at, but its contents
        // are not.
        if (it.depth() >= kTtySearchDepth) {
            it.disable_recursion_pending();
        }
        const std::string name = it->path().filename().string();
        // A usb-serial port shows up twice, as in 1-1:1.0/ttyUSB0/tty/ttyUSB0, so a name already
        // held is not added again.
        if (isTtyName(name) && it->is_directory(error) && !it->is_symlink(error) &&
            std::find(ttys.begin(), ttys.end(), name) == ttys.end()) {
            ttys.push_back(name);
        }
    }
    std::sort(ttys.begin(), ttys.end());
    return ttys;
}

// The driver bound to the device's first interface that has one.
std::string interfaceDriver(const fs::path& usbDevice) {
    std::vector<fs::path> interfaces;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(usbDevice, error)) {
        // Interface folders have a colon in their name, such as 1-1:1.0; the device's other
        // folders do not.
        if (entry.path().filename().string().find(':') != std::string::npos) {
            interfaces.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes "first" mean the same interface on each call.
    std::sort(interfaces.begin(), interfaces.end());
    for (const fs::path& interface : interfaces) {
        const fs::path driver = fs::read_symlink(interface / "driver", error);
        if (!error) {
            // The link's target is a path such as ../../bus/usb/drivers/ftdi_sio, whose last part
            // is the driver's name.
            return driver.filename().string();
        }
    }
    return {};
}

// A USB device folder of sysfs, when it has a vendor id.
std::optional<UsbAdapter> describeUsbDevice(const fs::path& folder) {
    const std::string vendor = lineOf(folder / "idVendor");
    if (vendor.empty()) {
        return std::nullopt;
    }
    UsbAdapter adapter;
    adapter.vendorId = vendor;
    adapter.productId = lineOf(folder / "idProduct");
    // Empty for a vendor outside the table; usbSerialAdapters drops such devices, while a lookup
    // by tty keeps them.
    adapter.family = std::string(chipFamily(vendor));
    adapter.manufacturer = lineOf(folder / "manufacturer");
    adapter.product = lineOf(folder / "product");
    adapter.driver = interfaceDriver(folder);
    adapter.ttys = ttysBelow(folder);
    return adapter;
}

// The USB device folder a tty's sysfs folder (links followed) lies below: the
// nearest folder up that has a vendor id.
std::optional<fs::path> usbDeviceAbove(const SystemRoot& root, const fs::path& tty) {
    std::error_code error;
    // Made canonical like the tty path it is compared with; otherwise a linked root would never
    // match and the walk would run on past it.
    const fs::path sys = fs::weakly_canonical(root.at("/sys"), error);
    // Climbing from the tty finds the adapter before the hubs above it, which have vendor ids as
    // well. The second test ends the walk at the file system's root.
    for (fs::path folder = tty.parent_path(); folder != sys && folder.has_relative_path();
         folder = folder.parent_path()) {
        if (!lineOf(folder / "idVendor").empty()) {
            return folder;
        }
    }
    return std::nullopt;
}

// The USB device a tty's sysfs folder lies below, if any, with the driver of
// that tty.
std::optional<UsbAdapter> usbAdapterAbove(const SystemRoot& root, const fs::path& ttyLink) {
    std::error_code error;
    // The links must be resolved first: parent_path only cuts text, and the parent of
    // /sys/class/tty/ttyUSB0 is no USB folder.
    const fs::path tty = fs::canonical(ttyLink, error);
    if (error) {
        return std::nullopt;
    }
    const std::optional<fs::path> device = usbDeviceAbove(root, tty);
    if (!device) {
        return std::nullopt;
    }
    std::optional<UsbAdapter> adapter = describeUsbDevice(*device);
    // The tty's own driver: the interface's, or the usb-serial port's.
    const fs::path driver = fs::read_symlink(tty / "device" / "driver", error);
    if (adapter && !error) {
        // Replaces the driver of the first bound interface, which on a device with several
        // interfaces need not be the one behind this tty.
        adapter->driver = driver.filename().string();
    }
    return adapter;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// An exact text comparison with lower-case ids, the form sysfs uses: "067b" is found, "067B" is
// not. An unknown id gives an empty view.
std::string_view chipFamily(std::string_view vendorId) {
    for (const auto& [vendor, family] : kChipFamilies) {
        if (vendor == vendorId) {
            return family;
        }
    }
    return {};
}

DeviceFacts inspectDevice(const SystemRoot& root, const std::string& device) {
    DeviceFacts facts;
    facts.device = device;
    struct stat status {};
    // stat follows links, so a /dev/serial/by-id name is described by the device it points to.
    if (::stat(root.at(device).c_str(), &status) != 0) {
        facts.statError = errno;
        facts.kind =
            errno == ENOENT || errno == ENOTDIR ? DeviceFacts::Kind::Missing : DeviceFacts::Kind::Unreachable;
        return facts;
    }
    // Filled in before the type test, so a path that is no character device still reports its mode
    // and owners.
    facts.mode = status.st_mode;
    facts.owner = status.st_uid;
    facts.group = status.st_gid;
    if (!S_ISCHR(status.st_mode)) {
        facts.kind = DeviceFacts::Kind::NotADevice;
        return facts;
    }
    facts.kind = DeviceFacts::Kind::Device;
    // st_rdev is the number of the device this node stands for; st_dev would be that of the file
    // system holding it.
    facts.number = status.st_rdev;
    std::error_code error;
    facts.realPath = root.systemPath(fs::canonical(root.at(device), error));
    findTtyDriver(root, facts);
    facts.stableName = stableNameOf(root, facts.number);
    // sysfs names these links major:minor, for example 188:0 for ttyUSB0.
    facts.usb = usbAdapterAbove(root, root.at("/sys/dev/char/" + std::to_string(major(facts.number)) + ":" +
                                              std::to_string(minor(facts.number))));
    return facts;
}

std::optional<UsbAdapter> usbAdapterOfTty(const SystemRoot& root, const std::string& tty) {
    return usbAdapterAbove(root, root.at("/sys/class/tty/" + tty));
}

std::string stableNameOf(const SystemRoot& root, dev_t number) {
    std::error_code error;
    // If the folder is missing, the error overload yields an empty range and the result is an
    // empty name.
    for (const fs::directory_entry& entry : fs::directory_iterator(root.at("/dev/serial/by-id"), error)) {
        struct stat status {};
        // The links are matched by device number, not by path, so it does not matter under which
        // name the device was given.
        if (::stat(entry.path().c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
            status.st_rdev == number) {
            return root.systemPath(entry.path());
        }
    }
    return {};
}

// Orders names with their digit runs compared as numbers, so ttyUSB2 comes before ttyUSB10. Equal
// names give false, as std::sort requires of its comparison.
bool deviceNameComesBefore(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (!isDigit(a[i]) || !isDigit(b[j])) {
            if (a[i] != b[j]) {
                return a[i] < b[j];
            }
            ++i;
            ++j;
            continue;
        }
        // find_first_not_of returns npos when the digits reach the end of the name; min turns that
        // into the length.
        const std::size_t aEnd = std::min(a.find_first_not_of("0123456789", i), a.size());
        const std::size_t bEnd = std::min(b.find_first_not_of("0123456789", j), b.size());
        std::string_view aNumber = a.substr(i, aEnd - i);
        std::string_view bNumber = b.substr(j, bEnd - j);
        // Leading zeros go, so 007 compares as 7; a run of zeros alone becomes empty and so the
        // smallest.
        aNumber.remove_prefix(std::min(aNumber.find_first_not_of('0'), aNumber.size()));
        bNumber.remove_prefix(std::min(bNumber.find_first_not_of('0'), bNumber.size()));
        // With the zeros gone, fewer digits mean a smaller number, and equal lengths compare
        // correctly as text. Nothing is converted, so a long run cannot overflow.
        if (aNumber.size() != bNumber.size()) {
            return aNumber.size() < bNumber.size();
        }
        if (aNumber != bNumber) {
            return aNumber < bNumber;
        }
        i = aEnd;
        j = bEnd;
    }
    if (i == a.size() && j == b.size()) {
        // The names agree in value but may differ in zeros, as tty01 and tty1 do; plain text order
        // settles which comes first.
        return a < b;
    }
    // One name has run out and goes first: ttyS before ttyS0.
    return i == a.size();
}

std::vector<UsbAdapter> usbSerialAdapters(const SystemRoot& root) {
    std::vector<std::pair<std::string, UsbAdapter>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root.at("/sys/bus/usb/devices"), error)) {
        const fs::path folder = fs::canonical(entry.path(), error);
        // An entry that cannot be resolved, such as a device just unplugged, is left out and the
        // rest are still listed.
        if (error) {
            error.clear();
            continue;
        }
        // The folder also lists interfaces, which have no vendor id of their own and are rejected
        // by describeUsbDevice.
        if (std::optional<UsbAdapter> adapter = describeUsbDevice(folder);
            adapter && !adapter->family.empty()) {
            // The bus name, such as 1-1.4, is kept beside the adapter only as the sort key, which
            // gives a steady order.
            found.emplace_back(entry.path().filename().string(), std::move(*adapter));
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UsbAdapter> adapters;
    for (auto& [name, adapter] : found) {
        adapters.push_back(std::move(adapter));
    }
    return adapters;
}

std::vector<std::string> usbSerialPorts(const SystemRoot& root) {
    std::vector<std::string> ports;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root.at("/sys/class/tty"), error)) {
        const fs::path tty = fs::canonical(entry.path(), error);
        if (error) {
            error.clear();
            continue;
        }
        // Consoles and built-in ports have no USB device above them and drop out. The chip family
        // is not tested, so adapters of unknown makers are listed too.
        if (usbDeviceAbove(root, tty)) {
            ports.push_back("/dev/" + entry.path().filename().string());
        }
    }
    std::sort(ports.begin(), ports.end(), deviceNameComesBefore);
    return ports;
}

} // namespace lowband
