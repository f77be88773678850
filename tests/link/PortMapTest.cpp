// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortMap.h"

#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace lowband {
namespace {

// Checks how serial port numbers and names become device paths, from the built-in defaults and
// from entries laid over them. mapWith wraps a map in the lookup function PortMap takes; a missing
// key gives nullopt, which leaves that port's default in place. The lambda keeps its own copy of
// the entries, since the parameter is gone once mapWith has returned.
PortMap mapWith(std::map<std::string, std::string> ports) {
    return PortMap([ports](const std::string& key) -> std::optional<std::string> {
        auto it = ports.find(key);
        if (it == ports.end()) {
            return std::nullopt;
        }
        return it->second;
    });
}

TEST(PortMapTest, DefaultsWithoutAPortsSection) {
    const PortMap map;
    EXPECT_EQ(map.device(1), "/dev/ttyUSB0");
    EXPECT_EQ(map.device(2), "/dev/ttyUSB1");
    EXPECT_EQ(map.device(3), "/dev/ttyACM0");
    EXPECT_EQ(map.device(4), "/dev/ttyS0");
}

TEST(PortMapTest, EntriesOfThePortsSectionReplaceTheDefaults) {
    // COM3 carries blanks on both sides, which must be trimmed; COM2 is left out and keeps its
    // default.
    const PortMap map =
        mapWith({{"COM1", "/dev/serial/by-id/usb-cable"}, {"COM3", "  /dev/pts/7 "}, {"COM4", ""}});
    EXPECT_EQ(map.device(1), "/dev/serial/by-id/usb-cable");
    EXPECT_EQ(map.device(2), "/dev/ttyUSB1");
    EXPECT_EQ(map.device(3), "/dev/pts/7");
    EXPECT_EQ(map.device(4), "/dev/ttyS0") << "an empty entry keeps the default";
}

TEST(PortMapTest, NumbersOutsideOneToFourAreRefused) {
    const PortMap map;
    EXPECT_THROW(map.device(0), std::out_of_range);
    EXPECT_THROW(map.device(5), std::out_of_range);
}

TEST(PortMapTest, ResolveTakesPortNamesOrDevicePaths) {
    const PortMap map = mapWith({{"COM2", "/dev/ttyUSB5"}});
    struct Case {
        const char* argument;
        const char* device;
    };
    // COM12 guards against matching only the prefix COM1: a name outside COM1 to COM4 comes back
    // unchanged, like a path.
    for (const Case& c :
         {Case{"COM2", "/dev/ttyUSB5"}, Case{"com2", "/dev/ttyUSB5"}, Case{"COM4", "/dev/ttyS0"},
          Case{"/dev/pts/3", "/dev/pts/3"}, Case{"COM5", "COM5"}, Case{"COM12", "COM12"}}) {
        EXPECT_EQ(map.resolve(c.argument), c.device) << c.argument;
    }
}

TEST(PortMapTest, ReadsThePortsSectionOfSetupIni) {
    const PortMap map =
        PortMap::fromSettings(IniFile("[setup]\r\nFirst=1\r\n[Ports]\r\ncom3=/dev/ttyUSB9\r\n"));
    EXPECT_EQ(map.device(3), "/dev/ttyUSB9");
    EXPECT_EQ(map.device(1), "/dev/ttyUSB0");
}

} // namespace
} // namespace lowband
