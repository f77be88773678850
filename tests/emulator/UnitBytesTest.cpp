// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/UnitBytes.h"
#include "emulator/DefaultRadioMemory.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

// Addresses are picked in pairs on both sides of each boundary. In the record at 0x010 the first
// 13 bytes, up to 0x01C, are not own, while the last three, 0x01D to 0x01F, are; 0x10F is the same
// tail in the last record.
TEST(UnitBytes, OwnBytesAreTheAlignmentAndTheAreasNoScreenShows) {
    struct Case {
        std::size_t address;
        bool own;
    };
    for (const Case c :
         {Case{0x000, true}, Case{0x00F, true}, Case{0x010, false}, Case{0x01C, false}, Case{0x01D, true},
          Case{0x01F, true}, Case{0x020, false}, Case{0x10F, true}, Case{0x110, false}, Case{0x217, false},
          Case{0x218, true}, Case{0x28F, true}, Case{0x290, false}, Case{0x3D2, false}, Case{0x3EF, false},
          Case{0x3F0, true}, Case{0x3FF, true}}) {
        EXPECT_EQ(UnitBytes::ownByte(c.address), c.own) << std::hex << c.address;
    }
}

TEST(UnitBytes, EachUnitDiffersFromTheNextInItsOwnBytesOnly) {
    const RadioImage factory = defaultRadioMemory();
    RadioImage first = factory;
    RadioImage second = factory;
    RadioImage firstAgain = factory;
    UnitBytes::giveUnit(first, 1);
    UnitBytes::giveUnit(second, 2);
    UnitBytes::giveUnit(firstAgain, 1);
    EXPECT_EQ(first, firstAgain) << "the same number, the same radio";

    // Bytes outside the own areas must still equal the factory image in both radios; only own
    // bytes are counted and compared with each other.
    int differing = 0;
    int own = 0;
    for (std::size_t address = 0; address < RadioImage::kSize; ++address) {
        if (!UnitBytes::ownByte(address)) {
            EXPECT_EQ(first[address], factory[address]) << std::hex << address;
            EXPECT_EQ(second[address], factory[address]) << std::hex << address;
            continue;
        }
        ++own;
        differing += first[address] != second[address] ? 1 : 0;
    }
    // 16 bytes at the start, a 3-byte tail in each of 16 records, 120 bytes from 0x218 to 0x28F
    // and 16 alignment bytes: 200 in all.
    EXPECT_EQ(own, 16 + 16 * 3 + (0x290 - 0x218) + 16);
    // With 200 own bytes more than 180 must differ. Full difference is not asked for, since two
    // units may hold the same value at some address.
    EXPECT_GT(differing, own * 9 / 10);
}

TEST(UnitBytes, AlignmentReplacesSixteenBytesAndNoOther) {
    RadioImage memory = defaultRadioMemory();
    const RadioImage before = memory;
    UnitBytes::Alignment alignment{};
    for (std::size_t i = 0; i < alignment.size(); ++i) {
        alignment[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    UnitBytes::setAlignment(memory, alignment);
    for (std::size_t address = 0; address < RadioImage::kSize; ++address) {
        // The alignment runs to the end of the image, so one lower bound is enough to tell its
        // bytes from the rest.
        const bool inAlignment = address >= RadioImage::kAlignmentAddress;
        EXPECT_EQ(memory[address],
                  inAlignment ? alignment[address - RadioImage::kAlignmentAddress] : before[address])
            << std::hex << address;
    }
}

} // namespace
} // namespace lowband
