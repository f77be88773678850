// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/TestFrames.h"
#include "testmode/TestChannelList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lowband {
namespace {

using Frame = std::vector<std::uint8_t>;

// Each decimal digit fills one half of the byte: 17 is sent as 0x17, not as its binary value 0x11.
// Positions 9 and 10 show the step from 0x09 to 0x10.
TEST(ChannelFrame, WritesThePositionInDecimalReadAsHex) {
    const std::vector<std::pair<int, Frame>> cases{
        {1, {0x43, 0x01}}, {9, {0x43, 0x09}}, {10, {0x43, 0x10}}, {17, {0x43, 0x17}}};
    for (const auto& [position, frame] : cases) {
        EXPECT_EQ(channelFrame(position), frame) << position;
    }
}

TEST(ToneFrame, RefusesTextsThatAreNoTone) {
    for (const char* text : {"", "6.70", "abc.d", "1000.0", "67"}) {
        EXPECT_THROW(toneFrame(text), std::invalid_argument) << text;
    }
    // Surrounding blanks are dropped and the digits padded to four: 71.9 becomes 0719, sent as 07
    // 19 after the leading 0x53.
    EXPECT_EQ(toneFrame(" 71.9 "), (Frame{0x53, 0x07, 0x19}));
}

TEST(ToneFrame, TakesEveryItemOfTheToneList) {
    for (const char* tone : kTestTones) {
        EXPECT_NO_THROW(toneFrame(tone)) << tone;
        EXPECT_TRUE(isTestTone(tone)) << tone;
    }
    EXPECT_FALSE(isTestTone("67.1"));
}

TEST(TestChannelLines, ListsTheSlotsThatHoldAReceiveFrequency) {
    RadioImage image;
    // With 0xFF everywhere each slot starts out empty, so just the slots written below can give a
    // line.
    image.bytes().fill(0xFF);
    // Receive frequency first, then transmit, four bytes each with the lowest digits first: 00 00
    // 65 03 reads backwards as 03650000, shown as 036.50000.
    const std::array<std::uint8_t, 8> slot1{0x00, 0x00, 0x65, 0x03, 0x00, 0x00, 0x65, 0x03};
    const std::array<std::uint8_t, 8> slot3{0x00, 0x50, 0x12, 0x04, 0xFF, 0xFF, 0xFF, 0xFF};
    // A slot's entry starts at block 32 + 2 * slot: slot 1 at 34, slot 3 at 38, slot 17 at 66.
    std::copy(slot1.begin(), slot1.end(), image.block(34).begin());
    std::copy(slot3.begin(), slot3.end(), image.block(38).begin());
    std::copy(slot1.begin(), slot1.end(), image.block(66).begin()); // slot 17
    // Slot 4: no receive frequency, a transmit one: no line.
    std::copy(slot1.begin() + 4, slot1.end(), image.block(40).begin() + 4);

    EXPECT_EQ(testChannelLines(image),
              (std::vector<std::string>{"1  Rx:036.50000  Tx:036.50000", "3  Rx:041.25000  Tx:FFF.FFFFF",
                                        "17  Rx:036.50000  Tx:036.50000"}));
}

} // namespace
} // namespace lowband
