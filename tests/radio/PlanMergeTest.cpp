// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/PlanMerge.h"

#include "radio/Bands.h"
#include "radio/ImageTransfer.h"
#include "radio/ScreenModel.h"
#include "radio/TestFrequencyTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace lowband {
namespace {

// Every byte differs between the two memories, so each byte of the result names its source.
RadioImage filled(std::uint8_t seed) {
    // The seed is the only difference between two images made here: both add the same a * 7, so at
    // each address they differ by the difference of their seeds. With 0x11 and 0x92, address 1
    // holds 0x18 in one and 0x99 in the other.
    RadioImage image;
    for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
        image[a] = static_cast<std::uint8_t>(seed + a * 7);
    }
    return image;
}

// The plan's fields by the radio's map, written out address by address.
bool planField(std::size_t a) {
    const bool channels = a >= 0x010 && a <= 0x10F;
    // Test channels start every 16 bytes but fill only the first 8; the 8 bytes between two of
    // them stay the radio's. The last field ends at 0x207, since 0x207 - 0x110 = 247 and 247 % 16
    // = 7.
    const bool testChannel = a >= 0x110 && a <= 0x207 && (a - 0x110) % 16 < 8;
    const bool settings = a >= 0x3C0 && a <= 0x3C3;
    return channels || testChannel || settings || a == 0x3D2;
}

TEST(PlanMerge, EveryByteOutsideThePlanComesFromTheRadio) {
    const RadioImage plan = filled(0x11);
    const RadioImage radio = filled(0x92);
    const RadioImage merged = mergePlan(plan, radio);
    int fromPlan = 0;
    for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
        const bool field = planField(a);
        // Checks the address rule and the merge separately, so a failure tells whether
        // isPlanAddress or the copying is wrong.
        EXPECT_EQ(isPlanAddress(a), field) << "address " << a;
        EXPECT_EQ(merged[a], field ? plan[a] : radio[a]) << "address " << a;
        fromPlan += field ? 1 : 0;
    }
    // 256 channel bytes, 16 test channels of 8, 4 settings, the band code.
    EXPECT_EQ(fromPlan, 256 + 128 + 4 + 1);
}

TEST(PlanMerge, TheRadioShowsThePlansChannelsSettingsBandAndTestFrequencies) {
    RadioImage plan = filled(0x11);
    // The two images get different band codes, so index 2 on the merged screen shows that the
    // plan's code replaced the radio's.
    plan[RadioImage::kBandCodeAddress] = bandCode(2);
    RadioImage radio = filled(0x92);
    radio[RadioImage::kBandCodeAddress] = bandCode(0);
    const RadioImage merged = mergePlan(plan, radio);
    ScreenModel planScreen, mergedScreen;
    showImage(plan, planScreen);
    showImage(merged, mergedScreen);
    EXPECT_EQ(mergedScreen, planScreen);
    EXPECT_EQ(mergedScreen.bandIndex, 2);
    TestFrequencyTable planTests, mergedTests;
    planTests.show(plan);
    mergedTests.show(merged);
    // Rows and columns of the table count from 1.
    for (int row = 1; row <= TestFrequencyTable::kRows; ++row) {
        for (const int column : {TestFrequencyTable::kRx, TestFrequencyTable::kTx}) {
            EXPECT_EQ(mergedTests.cell(column, row), planTests.cell(column, row)) << "row " << row;
        }
    }
}

TEST(PlanMerge, OfTheRadiosOwnMemoryIsThatMemory) {
    const RadioImage radio = filled(0x05);
    EXPECT_EQ(mergePlan(radio, radio), radio);
}

} // namespace
} // namespace lowband
