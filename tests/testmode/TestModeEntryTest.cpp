// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestModeFixture.h"

#include "testmode/TestFrames.h"

namespace lowband::testing {
namespace {

// The whole conversation of a successful entry as the tool sends it: 3 opening frames, 18 block
// reads with an acknowledgement each, 2 more such reads, then 5 closing frames, 48 in all.
std::vector<Frame> entryFrames() {
    std::vector<Frame> frames{{0x02, 'P', 'R', 'O', 'G', 'R', 'A', 'M'}, {0x02}, {0x06}};
    // The low address byte is block * 8, from 0x10 to 0x98, so it fits in one byte and the high
    // byte stays 0.
    for (int block = 2; block <= 19; ++block) {
        frames.push_back({0x52, 0x00, static_cast<std::uint8_t>(block * 8), 0x08});
        frames.push_back({0x06});
    }
    frames.push_back({0x52, 0x03, 0xF0, 0x08});
    frames.push_back({0x06});
    frames.push_back({0x52, 0x03, 0xF8, 0x08});
    frames.push_back({0x06});
    frames.push_back({'L', 'O', 'W', 'B', 'A', 'N', 'D'});
    frames.push_back({0x4B, 0x16, 0x01});
    frames.push_back({0x4B, 0x16, 0x02});
    frames.push_back({0x43, 0x01});
    frames.push_back({0x53, 0xFF, 0x53, 0xFF});
    return frames;
}

// The same bytes as the last block read of an entry, so an answer scripted for this frame must be
// installed after the entry has run.
const Frame kLeaveRequest{0x52, 0x03, 0xF8, 0x08};

using TestModeEntry = TestModeFixture;

// The alignment bytes are the last 16 of the radio's 1024, from 0x3F0 on. The image is compared
// with a copy taken beforehand because an entry reads blocks from the radio but must leave the
// loaded image as it was.
TEST_F(TestModeEntry, SendsTheFortyEightFramesAndKeepsTheAlignmentBytes) {
    const RadioImage before = image;
    enter();

    EXPECT_EQ(radio.frames, entryFrames());
    EXPECT_EQ(radio.frames.size(), 48u);
    EXPECT_EQ(listener.events, std::vector<std::string>{"entered"});
    EXPECT_EQ(link.linkState(), TestModeLink::Entered);
    EXPECT_TRUE(serial.isOpen());
    AlignmentValues expected{};
    std::copy(radio.memory.begin() + 0x3F0, radio.memory.end(), expected.begin());
    EXPECT_EQ(link.alignmentValuesRead(), expected);
    EXPECT_EQ(image, before);

    link.dialogClosed();
    EXPECT_EQ(link.linkState(), TestModeLink::Idle);
}

TEST_F(TestModeEntry, UsesTheConfiguredServiceString) {
    TestModeLink custom{clock, serial, image, listener, listener, [] { return 230; }, "SERVICE"};
    radio.serviceString = "SERVICE";
    // The listener asks its link for the wait count when a failure arrives, so it must point at
    // the link under test rather than the fixture's own.
    listener.link = &custom;
    SerialOpenError error;
    ASSERT_TRUE(custom.start("/dev/ttyUSB0", error));
    clock.runUntilIdle();

    ASSERT_EQ(radio.frames.size(), 48u);
    // Index 43 follows the 3 opening frames, 36 frames for blocks 2 to 19 and 4 for the last two
    // blocks.
    EXPECT_EQ(radio.frames[43], (Frame{'S', 'E', 'R', 'V', 'I', 'C', 'E'}));
    EXPECT_EQ(listener.events, std::vector<std::string>{"entered"});
}

// The image holds band code 0x01 and the radio answers 0x03. No block is read after that answer;
// the failure comes at wait count 231, one past the 230 the link is given, and the leave request
// follows.
TEST_F(TestModeEntry, WrongBandCodeGivesUpAfterThePollLimitWithTheBandErrorAndLeaves) {
    radio.bandCode = 0x03;
    enter();

    EXPECT_EQ(radio.frames, (std::vector<Frame>{entryFrames()[0], {0x02}, kLeaveRequest}));
    EXPECT_TRUE(link.bandMismatch());
    EXPECT_EQ(listener.pollsAtFailure, 231);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:Btype_Error", "left"}));
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(link.linkState(), TestModeLink::Idle);
}

// The first time-out reports the failure and sends the leave request; the second, on that request,
// closes the port without another failure event.
TEST_F(TestModeEntry, SilentRadioShowsOneConnectionErrorThenClosesAfterASecondTimeOut) {
    radio.silent = true;
    enter();

    EXPECT_EQ(radio.frames, (std::vector<Frame>{entryFrames()[0], kLeaveRequest}));
    EXPECT_FALSE(link.bandMismatch());
    EXPECT_EQ(listener.pollsAtFailure, 231);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "left"}));
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(serial.closes, 1);
    // Without a reply the leaving keeps its state until the dialog is done with.
    EXPECT_EQ(link.linkState(), TestModeLink::Leaving);
}

// The first entry sets the band mismatch. The second must clear it, or its time-out would be
// reported as a band error.
TEST_F(TestModeEntry, TimeOutInALaterEntryAfterAMatchingBandShowsTheConnectionError) {
    radio.bandCode = 0x03;
    enter();
    listener.events.clear();

    radio.bandCode = kBandCode;
    radio.answerOverride = [](const Frame& frame) -> std::optional<Frame> {
        // 0x20 is 4 * 8, the address of block 4. An empty frame keeps the radio model quiet, while
        // nullopt falls through to its usual answer.
        if (frame == Frame{0x52, 0x00, 0x20, 0x08}) {
            return Frame{}; // block 4 is never answered
        }
        return std::nullopt;
    };
    enter();

    EXPECT_FALSE(link.bandMismatch());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "left"}));
}

// The caller learns of the failure from the return value and the error's device; the listener is
// not told.
TEST_F(TestModeEntry, PortThatCannotBeOpenedSendsNothing) {
    serial.openSucceeds = false;
    SerialOpenError error;
    EXPECT_FALSE(link.start("/dev/ttyUSB0", error));
    EXPECT_EQ(error.device, "/dev/ttyUSB0");
    clock.runUntilIdle();
    EXPECT_TRUE(serial.sent.empty());
    EXPECT_TRUE(listener.events.empty());
}

// The reply to the leave request ends the test mode, so the state returns to Idle, unlike with a
// silent radio.
TEST_F(TestModeEntry, LeavingSendsTheLeaveRequestAndClosesOnTheFirstByteOfTheReply) {
    enterAndExpectDialog();
    radio.memory[0x3F8] = 0x99;

    link.leaveTestMode();
    clock.runUntilIdle();

    EXPECT_EQ(radio.frames.back(), kLeaveRequest);
    EXPECT_EQ(listener.events, std::vector<std::string>{"left"});
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(link.linkState(), TestModeLink::Idle);
}

TEST_F(TestModeEntry, LeavingTakesAWholeBlockReplyIntoTheAlignmentBytes) {
    enterAndExpectDialog();
    // Changed after the entry, so the new value can reach the link just through the reply to the
    // leave request.
    radio.memory[0x3F8] = 0x99;
    radio.answerOverride = [this](const Frame& frame) -> std::optional<Frame> {
        if (frame == kLeaveRequest) {
            Frame block{0x57, 0x03, 0xF8, 0x08};
            block.insert(block.end(), radio.memory.begin() + 0x3F8, radio.memory.end());
            serial.reply(block, 500, 0); // all twelve bytes in one receive event
            // The reply is already queued by hand above, so the empty frame stops the model from
            // sending a second one.
            return Frame{};
        }
        return std::nullopt;
    };

    link.leaveTestMode();
    clock.runUntilIdle();

    // Address 0x3F8 lies 8 bytes past 0x3F0, where the alignment bytes begin, hence index 8.
    EXPECT_EQ(link.alignmentValuesRead()[8], 0x99);
    EXPECT_EQ(listener.events, std::vector<std::string>{"left"});
}

TEST_F(TestModeEntry, ALaterEntryStartsAfresh) {
    radio.bandCode = 0x03;
    enter();
    // The radio model collects frames across entries, so the count marks where the second one
    // begins.
    const std::size_t firstEntryFrames = radio.frames.size();
    listener.events.clear();

    radio.bandCode = kBandCode;
    enter();

    EXPECT_EQ(radio.framesFrom(firstEntryFrames), entryFrames());
    EXPECT_FALSE(link.bandMismatch());
    EXPECT_EQ(listener.events, std::vector<std::string>{"entered"});
}

// A broken line gives the same two events as a time-out, but the link ends in Idle rather than
// staying in Leaving.
TEST_F(TestModeEntry, LineFailureInTestModeReportsTheDeviceAndCloses) {
    enterAndExpectDialog();
    serial.failLine("Resource error");
    clock.runUntilIdle();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "left"}));
    EXPECT_EQ(link.linkState(), TestModeLink::Idle);
}

} // namespace
} // namespace lowband::testing
