// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineDriver.h"

#include "emulator/DefaultRadioMemory.h"
#include "emulator/RadioEngine.h"

#include <gtest/gtest.h>
#include <ostream>

namespace lowband {
namespace {

using namespace lowband::testing;
using Mode = RadioEngine::Mode;

// Exercises the engine's test mode, where key frames open an adjustment and value frames then
// write straight into an alignment byte in memory. Tests get there through enterTestMode(), which
// replays the full entry dialogue, or through handshake() and the service string. Which value
// frames are accepted, and which byte they set, depends on the channel, key and narrow frames sent
// before them, so the order of frames is the heart of these tests. Results are checked both in the
// replies and in radio.memory().
void enterTestMode(RadioEngine& radio) {
    for (const auto& [frame, answer] : entryDialogue(radio.memory(), radio.identification())) {
        ASSERT_EQ(send(radio, frame), answer);
    }
    // A failed ASSERT returns only from this helper; the calling test carries on, so its own
    // checks may fail as well.
    ASSERT_EQ(radio.mode(), Mode::Test);
}

TEST(TestMode, TheEntryDialogueIsAnsweredFrameByFrame) {
    const RadioImage memory = defaultRadioMemory();
    RadioEngine radio(memory);
    const auto dialogue = entryDialogue(memory, radio.identification());
    // Three opening frames, two for each of the 20 blocks (2 to 19, 126 and 127) and five closing
    // ones: 3 + 40 + 5 = 48.
    ASSERT_EQ(dialogue.size(), 48u);
    for (const auto& [frame, answer] : dialogue) {
        EXPECT_EQ(send(radio, frame), answer) << hexText(frame);
    }
    EXPECT_EQ(radio.mode(), Mode::Test);
    EXPECT_EQ(radio.memory(), memory) << "entering test mode changes nothing";
}

TEST(TestMode, TheIdentificationCarriesTheBandCodeThatProvokesAMismatch) {
    RadioImage memory = defaultRadioMemory();
    memory[RadioImage::kBandCodeAddress] = 0xF7;
    RadioEngine fromMemory(memory);
    send(fromMemory, kProgram);
    EXPECT_EQ(send(fromMemory, {0x02}).at(5), 0xF7);

    // Memory says F7 and the setting says F4, so the answer shows which of the two wins.
    RadioEngine overridden(memory, {std::nullopt, 0xF4, "LOWBAND"});
    send(overridden, kProgram);
    EXPECT_EQ(send(overridden, {0x02}).at(5), 0xF4);
}

TEST(TestMode, OnlyTheServiceStringOpensIt) {
    RadioEngine radio(defaultRadioMemory(), {std::nullopt, std::nullopt, "SECRET7"});
    handshake(radio);
    // The service string is a setting, so the usual one means nothing to this radio, and the
    // refusal leaves it in clone mode, where the right string still works.
    EXPECT_TRUE(send(radio, kService).empty());
    EXPECT_TRUE(send(radio, keyFrame(0x16, 0x01)).empty()) << "key frames need test mode";
    EXPECT_EQ(radio.mode(), Mode::Clone);
    EXPECT_EQ(send(radio, {'S', 'E', 'C', 'R', 'E', 'T', '7'}), kAck);
    EXPECT_EQ(radio.mode(), Mode::Test);
    EXPECT_EQ(send(radio, keyFrame(0x16, 0x01)), kAck);
}

// One adjustment item: the frames that open it, the letter its values carry and the single memory
// byte they must change.
struct AdjustmentCase {
    const char* name;
    Bytes opening;       // after the channel frame and the preamble
    std::uint8_t letter; // of the value frame
    std::size_t address; // the alignment byte it sets
    Bytes reply;         // to the value frame 0x21
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const AdjustmentCase& c, std::ostream* os) {
    *os << c.name;
}

// This reply and the battery one put two bytes before the closing acknowledge 06; the other items
// answer with the acknowledge alone.
const Bytes kSquelchReply = {0x47, 0x00, 0x06};
const Bytes kBatteryNormal = {0x62, 0x4E, 0x06};

class Adjustments : public ::testing::TestWithParam<AdjustmentCase> {};

// Choose, three steps, Finish: the way the tool adjusts an item.
TEST_P(Adjustments, AFinishedValueLandsInItsAlignmentByte) {
    const AdjustmentCase& item = GetParam();
    const RadioImage before = defaultRadioMemory();
    RadioEngine radio(before);
    enterTestMode(radio);

    // The channel frame has to come before the opening frames, because it closes any open
    // adjustment and switches back to wide.
    ASSERT_EQ(send(radio, {0x43, 0x02}), kAck);
    // The twelve bytes are four key frames of three bytes, sent singly so that each must earn its
    // own acknowledge.
    for (std::size_t i = 0; i < kPreamble.size(); i += 3) {
        ASSERT_EQ(send(radio, Bytes(kPreamble.begin() + static_cast<long>(i),
                                    kPreamble.begin() + static_cast<long>(i + 3))),
                  kAck);
    }
    // receive() keeps the frames apart, so a refused opening frame is reported by its name.
    for (const RadioEngine::Frame& frame : radio.receive(item.opening)) {
        ASSERT_EQ(frame.reply, kAck) << frame.name;
    }
    for (const std::uint8_t value : {0x1E, 0x1F, 0x20, 0x21}) {
        const Bytes reply = send(radio, {item.letter, value});
        // Each step is stored at once; the value does not wait for the finishing frames.
        EXPECT_EQ(radio.memory()[item.address], value) << "set live";
        if (value == 0x21) {
            EXPECT_EQ(reply, item.reply);
        }
    }
    // Finish: the last value again, the preamble and the channel frame.
    EXPECT_EQ(send(radio, {item.letter, 0x21}), item.reply);
    // Five acknowledges: four key frames from the preamble and one channel frame.
    EXPECT_EQ(send(radio, cat({kPreamble, {0x43, 0x02}})), Bytes(5, 0x06));

    // Covers the whole memory, so a value that also lands in a neighbouring byte, or is undone by
    // the finishing frames, fails here.
    for (std::size_t address = 0; address < RadioImage::kSize; ++address) {
        EXPECT_EQ(radio.memory()[address], address == item.address ? 0x21 : before[address])
            << "address " << address;
    }
}

// The same letter can reach two bytes: after 6E, Q goes to 0x3F8 instead of 0x3F4 and D to 0x3F9
// instead of 0x3F5. Key 12 serves both M and m; the case for m puts a longer run of key frames
// before its value.
INSTANTIATE_TEST_SUITE_P(
    Items, Adjustments,
    ::testing::Values(
        AdjustmentCase{"FrequencyTrim", cat({keyFrame(0x17, 1), keyFrame(0x17, 2)}), 'f', 0x3F7, kAck},
        AdjustmentCase{"RfPower", cat({keyFrame(0x11, 1), keyFrame(0x11, 2)}), 'P', 0x3F3, kAck},
        AdjustmentCase{"BatteryAlarm", cat({keyFrame(0x16, 1), keyFrame(0x16, 2)}), 'B', 0x3F0,
                       kBatteryNormal},
        AdjustmentCase{"SquelchTightest", cat({keyFrame(0x12, 1), keyFrame(0x12, 2)}), 'M', 0x3F1,
                       kSquelchReply},
        AdjustmentCase{"SquelchOpen",
                       cat({keyFrame(0x12, 1), keyFrame(0x17, 2), keyFrame(0x12, 1), keyFrame(0x12, 2)}), 'm',
                       0x3F2, kSquelchReply},
        AdjustmentCase{"ToneDeviationWide", cat({keyFrame(0x14, 1), keyFrame(0x14, 2)}), 'Q', 0x3F4, kAck},
        AdjustmentCase{"DcsDeviationWide", cat({keyFrame(0x15, 1), keyFrame(0x15, 2)}), 'D', 0x3F5, kAck},
        AdjustmentCase{"ToneDeviationNarrow", cat({{0x6E}, keyFrame(0x14, 1), keyFrame(0x14, 2)}), 'Q', 0x3F8,
                       kAck},
        AdjustmentCase{"DcsDeviationNarrow", cat({{0x6E}, keyFrame(0x15, 1), keyFrame(0x15, 2)}), 'D', 0x3F9,
                       kAck}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TestMode, RefusesAValueForAnAdjustmentThatIsNotOpen) {
    const RadioImage before = defaultRadioMemory();
    RadioEngine radio(before);
    enterTestMode(radio);
    EXPECT_TRUE(send(radio, {'f', 0x10}).empty()) << "the entry's channel frame closed every adjustment";
    // Key 14 opens the adjustment for Q, while D belongs to key 15.
    send(radio, cat({keyFrame(0x14, 1), keyFrame(0x14, 2)}));
    EXPECT_TRUE(send(radio, {'D', 0x10}).empty()) << "the tone deviation is open, not the DCS one";
    EXPECT_EQ(radio.memory(), before);
}

TEST(TestMode, TheChannelFrameSwitchesBackToWide) {
    RadioEngine radio(defaultRadioMemory());
    enterTestMode(radio);
    send(radio, cat({{0x6E}, keyFrame(0x14, 1), keyFrame(0x14, 2), {'Q', 0x44}}));
    // The channel frame also closes the adjustment, so key 14 is sent again before the value. If
    // narrow were still on, 55 would overwrite the 44 at 0x3F8 and leave 0x3F4 alone.
    send(radio, cat({{0x43, 0x01}, keyFrame(0x14, 1), keyFrame(0x14, 2), {'Q', 0x55}}));
    EXPECT_EQ(radio.memory()[0x3F8], 0x44);
    EXPECT_EQ(radio.memory()[0x3F4], 0x55);
}

TEST(TestMode, TheBatteryReplyTellsWhetherTheAlarmLevelIsAboveTheBattery) {
    RadioEngine radio(defaultRadioMemory());
    enterTestMode(radio);
    send(radio, cat({keyFrame(0x16, 1), keyFrame(0x16, 2)}));
    EXPECT_EQ(send(radio, {'B', 0x28}), kBatteryNormal);
    // The middle byte is 4C for an alarm level above the battery and 4E otherwise, so the emulated
    // battery lies between the two levels tried here.
    EXPECT_EQ(send(radio, {'B', 0xC0}), (Bytes{0x62, 0x4C, 0x06}));
}

TEST(TestMode, ChannelAndToneFramesAreCheckedBeforeTheyAreAnswered) {
    RadioEngine radio(defaultRadioMemory());
    enterTestMode(radio);
    // The channel byte is BCD: 0x17 means 17, not 23, and is the highest one accepted.
    EXPECT_EQ(send(radio, {0x43, 0x17}), kAck) << "test channel 17";
    EXPECT_TRUE(send(radio, {0x43, 0x18}).empty()) << "no test channel 18";
    EXPECT_EQ(send(radio, {0x53, 0x25, 0x03}), kAck) << "250.3 Hz";
    EXPECT_EQ(send(radio, {0x53, 0xFF, 0xFF}), kAck) << "no tone";
    // The low digit of 0A is not a decimal digit, so the frame gets no answer, unlike 25 03, which
    // reads as 250.3.
    EXPECT_TRUE(send(radio, {0x53, 0x0A, 0x70}).empty()) << "not BCD";
    EXPECT_TRUE(send(radio, {0x4B, 0x18, 0x01}).empty()) << "no key 18";
}

TEST(TestMode, TheLeaveRequestIsAnsweredWithBlock127AndEndsTheSession) {
    RadioEngine radio(defaultRadioMemory());
    enterTestMode(radio);
    send(radio, cat({{0x43, 0x01}, kPreamble, keyFrame(0x17, 1), keyFrame(0x17, 2), {'f', 0x67}}));

    // The value just set lies at 0x3F7, the last byte of block 126, so block 127 still equals the
    // default.
    EXPECT_EQ(send(radio, {0x52, 0x03, 0xF8, 0x08}), blockFrame(127, blockOf(defaultRadioMemory(), 127)));
    EXPECT_EQ(radio.mode(), Mode::Idle);
    EXPECT_TRUE(send(radio, keyFrame(0x17, 1)).empty());

    // A read of the radio afterwards shows the finished value.
    handshake(radio);
    // Four header bytes come first, and block 126 starts at 0x3F0, so its byte 7 is address 0x3F7.
    EXPECT_EQ(send(radio, readRequest(126)).at(4 + 7), 0x67);
}

} // namespace
} // namespace lowband
