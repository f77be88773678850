// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestModeFixture.h"

#include "testmode/AlignmentExchanges.h"

#include <ostream>

namespace lowband::testing {
namespace {

using Start = AlignmentExchanges::Start;

// These four frames appear in the middle of what choose() sends and again in what finish() sends.
// The tests insert the list whole, so changing it moves the expectations of ChooseTest and the
// Finish test together.
const std::vector<Frame> kPreamble{
    {0x4B, 0x13, 0x01}, {0x4B, 0x17, 0x01}, {0x4B, 0x13, 0x02}, {0x4B, 0x17, 0x02}};

// The radio's alignment bytes 0x3F0..0x3F9 in these tests.
constexpr std::array<std::uint8_t, 10> kAlignment{0x28, 0x31, 0x42, 0x53, 0x64, 0x75, 0x00, 0x86, 0x97, 0xA8};

// Puts known bytes in the radio model and adds a mark in its frame record, so a test can compare
// exactly the frames its own calls produced. The usual order is enter, mark, call, settle,
// compare.
class AlignmentTest : public TestModeFixture {
protected:
    // kAlignment[i] lands at 0x3F0 + i, so index 7 is 0x3F7. A test that needs another byte
    // overwrites it before it enters test mode.
    AlignmentTest() { std::copy(kAlignment.begin(), kAlignment.end(), radio.memory.begin() + 0x3F0); }

    AlignmentExchanges& alignment() { return link.alignment(); }

    // Enters test mode and runs Fine adjust on the first line with no tone.
    void enterAndOpenChoice() {
        // A failed ASSERT in a helper returns from the helper only. The calling test goes on, so
        // the first failure reported is the one to read.
        enterAndExpectDialog();
        ASSERT_EQ(alignment().fineAdjust(1, "OFF"), Start::Started);
        settle();
        ASSERT_EQ(listener.events, std::vector<std::string>{"choosing"});
        // The "choosing" event and the frames of entering are dropped here, so later checks see
        // only what follows.
        listener.events.clear();
        mark();
    }

    void mark() { mark_ = radio.frames.size(); }
    std::vector<Frame> framesSinceMark() const { return radio.framesFrom(mark_); }

    std::size_t mark_ = 0;
};

TEST_F(AlignmentTest, SetSendsTheListPositionTheToneAndTheKey) {
    enterAndExpectDialog();
    mark();
    // The list position travels as two decimal digits in one byte: 4 goes as 0x04, and 10 goes as
    // 0x10 in the tone test. "OFF" becomes two 0xFF bytes.
    ASSERT_EQ(alignment().set(4, "OFF"), Start::Started);
    settle();
    EXPECT_EQ(framesSinceMark(), (std::vector<Frame>{{0x43, 0x04}, {0x53, 0xFF, 0xFF}, {0x4B, 0x11, 0x01}}));
    EXPECT_EQ(listener.events, std::vector<std::string>{"setDone"});
    EXPECT_EQ(link.linkState(), TestModeLink::Idle);
}

// A tone as the text the caller passes and the frame it must become. The four digits, tenths
// included, are packed two to a byte: "67.0" is padded to 0670 and sent as 0x06, 0x70.
struct ToneCase {
    const char* tone;
    Frame frame;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ToneCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << "tone " << c.tone;
}

class AlignmentToneTest : public AlignmentTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(AlignmentToneTest, SetAndFineAdjustSendTheToneFrame) {
    enterAndExpectDialog();
    mark();
    ASSERT_EQ(alignment().set(1, GetParam().tone), Start::Started);
    settle();
    // The settle() before this call matters: while set() is still running, fineAdjust() would be
    // held back. It sends channel and tone like set(), but no key frame after them.
    ASSERT_EQ(alignment().fineAdjust(10, GetParam().tone), Start::Started);
    settle();
    EXPECT_EQ(framesSinceMark(),
              (std::vector<Frame>{
                  {0x43, 0x01}, GetParam().frame, {0x4B, 0x11, 0x01}, {0x43, 0x10}, GetParam().frame}));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"setDone", "choosing"}));
}

INSTANTIATE_TEST_SUITE_P(Tones, AlignmentToneTest,
                         ::testing::Values(ToneCase{"OFF", {0x53, 0xFF, 0xFF}},
                                           ToneCase{"250.3", {0x53, 0x25, 0x03}},
                                           ToneCase{"67.0", {0x53, 0x06, 0x70}},
                                           ToneCase{"100.0", {0x53, 0x10, 0x00}}));

// Position 0 means there is no channel to test on. settle() comes before the frame check so that a
// frame queued by mistake would have time to show up.
TEST_F(AlignmentTest, EmptyChannelListStartsNeitherSetNorFineAdjust) {
    enterAndExpectDialog();
    mark();
    EXPECT_EQ(alignment().set(0, "OFF"), Start::NoTestChannel);
    EXPECT_EQ(alignment().fineAdjust(0, "OFF"), Start::NoTestChannel);
    settle();
    EXPECT_TRUE(framesSinceMark().empty());
}

// The frames between the preamble and the value differ by item and stand in `opening`.
// `valueFrame` carries the byte in the radio's form, while `shown` is what the user sees.
struct ChooseCase {
    int item;
    std::vector<Frame> opening;
    Frame valueFrame;
    int shown;
};
void PrintTo(const ChooseCase& c, std::ostream* os) {
    *os << "item " << c.item;
}

class ChooseTest : public AlignmentTest, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseTest, SendsThePreambleTheOpeningFramesAndTheValue) {
    const ChooseCase& c = GetParam();
    enterAndOpenChoice();

    ASSERT_EQ(alignment().choose(c.item), Start::Started);
    settle();

    // choose() takes no channel. The 0x01 here is the one given to fineAdjust() in
    // enterAndOpenChoice().
    std::vector<Frame> expected{{0x43, 0x01}};
    expected.insert(expected.end(), kPreamble.begin(), kPreamble.end());
    expected.insert(expected.end(), c.opening.begin(), c.opening.end());
    expected.push_back(c.valueFrame);
    EXPECT_EQ(framesSinceMark(), expected);
    EXPECT_EQ(listener.events,
              std::vector<std::string>{"shown:" + std::to_string(c.item) + ":" + std::to_string(c.shown)});
    // Adjusting lasts across exchanges: adjusting() stays true although the link is already Idle
    // again and free for the next step.
    EXPECT_TRUE(alignment().adjusting());
    EXPECT_EQ(alignment().adjustItem(), c.item);
    EXPECT_EQ(alignment().shownValue(), c.shown);
    EXPECT_EQ(link.linkState(), TestModeLink::Idle);
}

// Items do not follow byte order: item 0 takes byte 7 (0x86), item 1 byte 3 (0x53), item 2 byte 0
// (0x28). Items 2, 3 and 4 are shown as 255 minus the byte, so 0x28, which is 40, shows as 215.
// Items 7 and 8 open like 5 and 6 behind an extra 0x6E frame and use bytes 8 and 9.
INSTANTIATE_TEST_SUITE_P(
    AllItems, ChooseTest,
    ::testing::Values(ChooseCase{0, {{0x4B, 0x17, 0x01}, {0x4B, 0x17, 0x02}}, {0x66, 0x86}, 0x86},
                      ChooseCase{1, {{0x4B, 0x11, 0x01}, {0x4B, 0x11, 0x02}}, {0x50, 0x53}, 0x53},
                      ChooseCase{2, {{0x4B, 0x16, 0x01}, {0x4B, 0x16, 0x02}}, {0x42, 0x28}, 215},
                      ChooseCase{3, {{0x4B, 0x12, 0x01}, {0x4B, 0x12, 0x02}}, {0x4D, 0x31}, 255 - 0x31},
                      ChooseCase{
                          4,
                          {{0x4B, 0x12, 0x01}, {0x4B, 0x17, 0x02}, {0x4B, 0x12, 0x01}, {0x4B, 0x12, 0x02}},
                          {0x6D, 0x42},
                          255 - 0x42},
                      ChooseCase{5, {{0x4B, 0x14, 0x01}, {0x4B, 0x14, 0x02}}, {0x51, 0x64}, 0x64},
                      ChooseCase{6, {{0x4B, 0x15, 0x01}, {0x4B, 0x15, 0x02}}, {0x44, 0x75}, 0x75},
                      ChooseCase{7, {{0x6E}, {0x4B, 0x14, 0x01}, {0x4B, 0x14, 0x02}}, {0x51, 0x97}, 0x97},
                      ChooseCase{8, {{0x6E}, {0x4B, 0x15, 0x01}, {0x4B, 0x15, 0x02}}, {0x44, 0xA8}, 0xA8}));

TEST_F(AlignmentTest, StepOnTheBatteryItemSendsTheRadiosFormAndShowsAfterTheReply) {
    enterAndOpenChoice();
    ASSERT_EQ(alignment().choose(2), Start::Started);
    settle();
    listener.events.clear();
    mark();

    // On an inverted item a step up lowers the byte: shown 216 is 255 - 39, and 39 is 0x27.
    ASSERT_EQ(alignment().step(+1), Start::Started);
    EXPECT_EQ(alignment().shownValue(), 215); // not before the radio has answered
    settle();

    EXPECT_EQ(framesSinceMark(), (std::vector<Frame>{{0x42, 0x27}}));
    EXPECT_EQ(alignment().shownValue(), 216);
    EXPECT_EQ(listener.events, std::vector<std::string>{"step:216"});
}

TEST_F(AlignmentTest, BatteryValueAnsweredWithAPlainAckTimesOut) {
    enterAndOpenChoice();
    // Only the two-byte 'B' frame gets the bare 0x06. An empty result leaves every other frame to
    // the model's usual answer, so the exchange gets as far as the value.
    radio.answerOverride = [](const Frame& frame) -> std::optional<Frame> {
        return frame.size() == 2 && frame[0] == 'B' ? std::optional<Frame>(Frame{0x06}) : std::nullopt;
    };
    ASSERT_EQ(alignment().choose(2), Start::Started);
    settle();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "left"}));
    // A failed exchange also leaves test mode, and its last frame is the one leaveTestMode() sends
    // in the final test.
    EXPECT_EQ(radio.frames.back(), (Frame{0x52, 0x03, 0xF8, 0x08}));
}

TEST_F(AlignmentTest, BatteryValueTakesEitherBReply) {
    enterAndOpenChoice();
    radio.answerOverride = [](const Frame& frame) -> std::optional<Frame> {
        return frame.size() == 2 && frame[0] == 'B' ? std::optional<Frame>(Frame{0x62, 0x4C, 0x06})
                                                    : std::nullopt;
    };
    ASSERT_EQ(alignment().choose(2), Start::Started);
    settle();
    // The 215 comes from the alignment byte 0x28, not from the 0x4C in the reply.
    EXPECT_EQ(listener.events, std::vector<std::string>{"shown:2:215"});
}

// `byte` is in the radio's form but `direction` is in shown terms, so on an inverted item +1
// pushes the byte towards 0.
struct LimitCase {
    int item;
    std::uint8_t byte;
    int direction;
    Frame sent;
};
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << "item " << c.item << " byte " << int(c.byte) << " direction " << c.direction;
}

class StepLimitTest : public AlignmentTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(StepLimitTest, HoldsTheValueWithinZeroTo255) {
    const LimitCase& c = GetParam();
    // choose() sends no memory read, as the frames in ChooseTest show, so the byte has to be in
    // place before test mode is entered.
    radio.memory[0x3F0 + static_cast<std::size_t>(adjustItemOf(c.item).valueIndex)] = c.byte;
    enterAndOpenChoice();
    ASSERT_EQ(alignment().choose(c.item), Start::Started);
    settle();
    mark();
    ASSERT_EQ(alignment().step(c.direction), Start::Started);
    settle();
    // A step at the limit is not skipped: the unchanged value is sent once more, so one frame is
    // expected, not none.
    EXPECT_EQ(framesSinceMark(), std::vector<Frame>{c.sent});
}

// The last row is away from both limits and checks that an ordinary step still moves the value, 16
// to 15.
INSTANTIATE_TEST_SUITE_P(Limits, StepLimitTest,
                         ::testing::Values(LimitCase{0, 0xFF, +1, {0x66, 0xFF}},
                                           LimitCase{0, 0x00, -1, {0x66, 0x00}},
                                           LimitCase{3, 0x00, +1, {0x4D, 0x00}}, // shown 255
                                           LimitCase{4, 0xFF, -1, {0x6D, 0xFF}}, // shown 0
                                           LimitCase{5, 0x10, -1, {0x51, 0x0F}}));

TEST_F(AlignmentTest, FinishSendsTheValueStoresItAndClosesWithKeysAndChannel) {
    radio.memory[0x3F7] = 100;
    enterAndOpenChoice();
    ASSERT_EQ(alignment().choose(0), Start::Started);
    settle();
    // Each step needs its own settle(), or the next would be held back. Three steps take 100 to
    // 103, which is 0x67.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(alignment().step(+1), Start::Started);
        settle();
    }
    listener.events.clear();
    mark();

    ASSERT_EQ(alignment().finish(), Start::Started);
    EXPECT_TRUE(alignment().running()); // the pause before the value
    settle();

    // The value goes first, then the preamble keys, and the channel last.
    std::vector<Frame> expected{{0x66, 0x67}};
    expected.insert(expected.end(), kPreamble.begin(), kPreamble.end());
    expected.push_back({0x43, 0x01});
    EXPECT_EQ(framesSinceMark(), expected);
    // The link's own copy of the bytes is updated too, so it matches the radio without another
    // read.
    EXPECT_EQ(link.alignmentValuesRead()[7], 0x67);
    EXPECT_EQ(listener.events, std::vector<std::string>{"finished:0:103"});
    EXPECT_EQ(link.linkState(), TestModeLink::Idle);
}

TEST_F(AlignmentTest, FinishOnAnInvertedItemStoresTheRadiosForm) {
    enterAndOpenChoice();
    ASSERT_EQ(alignment().choose(3), Start::Started); // byte 0x31, shown 206
    settle();
    ASSERT_EQ(alignment().step(-1), Start::Started); // shown 205
    settle();
    mark();
    // Shown 205 is stored as 255 - 205 = 50, which is 0x32. Storing the shown number itself would
    // put 0xCD there.
    ASSERT_EQ(alignment().finish(), Start::Started);
    settle();
    // front() on an empty vector is undefined, so the test stops here when nothing was sent.
    ASSERT_FALSE(framesSinceMark().empty());
    EXPECT_EQ(framesSinceMark().front(), (Frame{0x4D, 0x32}));
    EXPECT_EQ(link.alignmentValuesRead()[1], 0x32);
}

TEST_F(AlignmentTest, ANewExchangeIsHeldBackWhileOneRuns) {
    enterAndOpenChoice();
    // There is no settle() after this call, so the two that follow meet a running exchange.
    // Refused calls are dropped, not queued: the value ends one step up, 134 to 135.
    ASSERT_EQ(alignment().choose(0), Start::Started);
    EXPECT_EQ(alignment().choose(1), Start::HeldBack);
    EXPECT_EQ(alignment().set(1, "OFF"), Start::HeldBack);
    settle();
    ASSERT_EQ(alignment().step(+1), Start::Started);
    EXPECT_EQ(alignment().step(+1), Start::HeldBack);
    EXPECT_EQ(alignment().finish(), Start::HeldBack);
    settle();
    EXPECT_EQ(alignment().shownValue(), 0x87);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"shown:0:134", "step:135"}));
}

// Opening the choice is not enough: until choose() has shown a value, step() and finish() have
// nothing to work on and send nothing.
TEST_F(AlignmentTest, StepBeforeAnyValueIsShownDoesNothing) {
    enterAndOpenChoice();
    EXPECT_EQ(alignment().step(+1), Start::NotAdjusting);
    EXPECT_EQ(alignment().finish(), Start::NotAdjusting);
    settle();
    EXPECT_TRUE(framesSinceMark().empty());
}

TEST_F(AlignmentTest, LeavingDuringFinishsPauseSendsNoValue) {
    enterAndOpenChoice();
    ASSERT_EQ(alignment().choose(0), Start::Started);
    settle();
    mark();
    ASSERT_EQ(alignment().finish(), Start::Started);
    // This falls into the pause finish() makes before it sends the value. The pending value must
    // be dropped, and the link's copy keeps the old 0x86.
    link.leaveTestMode();
    settle();
    EXPECT_EQ(framesSinceMark(), (std::vector<Frame>{{0x52, 0x03, 0xF8, 0x08}}));
    EXPECT_EQ(link.alignmentValuesRead()[7], 0x86);
}

} // namespace
} // namespace lowband::testing
