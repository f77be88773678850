// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReadExchange.h"

#include "ExchangeFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lowband::testing {
namespace {

// Runs whole radio reads against a modelled radio on a virtual clock, then checks the frames
// exchanged, the image, the link state and the order of listener events. A test scripts the
// radio's answers first; runRead then starts the exchange and turns the clock until nothing is
// left to do, so results are looked at after it returns. The image starts from a known fill with a
// copy kept aside, which shows whether a failed read touched it. Two parameterized suites build on
// the fixture: one withholds an answer, the other replaces one. Both name the place by tool frame,
// counted from 0.
class ReadExchangeTest : public ExchangeFixture {
protected:
    ReadExchangeTest() {
        // A fixed fill makes a partly stored read visible: a block copied into the image too early
        // would no longer match `before`.
        for (std::size_t i = 0; i < RadioImage::kSize; ++i) {
            image[i] = 0xA5;
        }
        before = image;
    }

    void runRead() {
        // The ASSERT leaves only this helper when the port does not open; the calling test carries
        // on, so its own checks must still hold meaning.
        SerialOpenError error;
        ASSERT_TRUE(read.start("/dev/ttyUSB0", error));
        clock.runUntilIdle();
    }

    // The dialogue of a read of `memory` that goes as it should.
    static std::vector<RadioModel::Frame> completeDialogue(const RadioImage& memory,
                                                           const Bytes& identification) {
        Dialogue d = opening(identification);
        // Each block costs two tool frames, the request and the acknowledge of its data, and the
        // radio answers both. With the three opening frames that makes 3 + 2 * 128 = 259 tool
        // frames, numbered 0 to 258.
        for (int k = 0; k < 128; ++k) {
            d.tool(addressed(0x52, k));
            d.radio(dataFrame(k, memory));
            d.tool({0x06});
            d.radio({0x06});
        }
        return d.frames;
    }

    // Read request for block k is the tool's frame 3 + 2k; its acknowledge 4 + 2k.
    static int requestFrame(int block) { return 3 + 2 * block; }

    RadioImage before;
    ReadExchange read{clock, serial, image, listener};
};

TEST_F(ReadExchangeTest, CompleteReadFollowsTheDialogueAndTakesTheWholeMemory) {
    const RadioImage memory = radio.memory;
    runRead();

    // Comparing the whole dialogue pins the order as well as the bytes: a missing, extra or early
    // frame fails here even if the image comes out right.
    EXPECT_EQ(radio.dialogue, completeDialogue(memory, radio.identification));
    EXPECT_EQ(image, memory);
    EXPECT_TRUE(read.radioWasRead());
    EXPECT_EQ(read.linkState(), ReadExchange::Ended);
    EXPECT_EQ(read.blockIndex(), 127);
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(serial.closes, 1);
    // On success the port is released before the image is reported, and success comes last. The
    // failure tests below expect the other order, failure first and release after it.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"released", "imageTaken", "succeeded"}));

    // Progress moves with blocks 0..126 only: label and bar stop at 127 of 128.
    ASSERT_EQ(listener.progress.size(), 127u);
    for (int n = 1; n <= 127; ++n) {
        EXPECT_EQ(listener.progress[static_cast<std::size_t>(n - 1)],
                  (RecordingListener::Progress{"ReadProcess", n, n}));
    }
}

TEST_F(ReadExchangeTest, AnsweredStepsRunWithoutWaitingForThePollInterval) {
    runRead();
    // 2324 bytes on the wire; each answer's turn-around and the drain checks
    // add a little. Waiting out a 9 ms poll per reply would add over 3 s.
    const long long wireUs = 2324 * serial.bytePeriodUs;
    // The 390 allowances of one turn-around plus 1 ms leave room beyond the 3 + 2 * 128 = 259
    // answers of a complete read.
    EXPECT_LT(listener.endedAtUs, wireUs + 390 * (radio.turnaroundUs + 1000));
}

TEST_F(ReadExchangeTest, SuccessIsReportedBeforeRadioWasReadIsSet) {
    // Starts as true so that a callback that never runs fails the test too.
    bool setWhenShown = true;
    listener.onSucceeded = [&] { setWhenShown = read.radioWasRead(); };
    runRead();
    EXPECT_FALSE(setWhenShown);
    EXPECT_TRUE(read.radioWasRead());
}

// Where the radio falls silent, and which of the tool's frames it left unanswered.
struct SilenceCase {
    const char* name;
    // Tool frames count from 0: 0 is the program command, 1 the identify byte, 2 the handshake's
    // acknowledge, and the block requests start at 3.
    int unansweredFrame;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadTimeOutTest : public ReadExchangeTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(ReadTimeOutTest, GivesUpAt241PollsOf9msAfterTheFrameLeft) {
    const int silentAt = GetParam().unansweredFrame;
    radio.answerFrame(silentAt, std::nullopt);
    runRead();

    const auto sent = radio.fromTool();
    // Frames count from 0, so silence at frame 85 means 86 frames were sent. A retry or a next
    // step would raise the number.
    ASSERT_EQ(static_cast<int>(sent.size()), silentAt + 1) << "nothing is sent after the unanswered frame";
    const RadioModel::Frame& last = radio.dialogue.back();
    ASSERT_TRUE(last.fromTool);
    // The look that gives up is the 242nd; the first comes as the frame has left.
    EXPECT_EQ(listener.endedAtUs, last.lastByteUs + 241 * 9000);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "released"}));
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].detail, TextMessage::of("NoReply", "/dev/ttyUSB0"));
    EXPECT_FALSE(serial.isOpen());
    // Holds for the AckAfterBlock127 case as well: the data of the 128 blocks has arrived by then,
    // yet the image is not replaced until the last acknowledge is answered.
    EXPECT_EQ(image, before);
    EXPECT_FALSE(read.radioWasRead());
}

INSTANTIATE_TEST_SUITE_P(Steps, ReadTimeOutTest,
                         ::testing::Values(SilenceCase{"ProgramCommand", 0}, SilenceCase{"Identify", 1},
                                           SilenceCase{"HandshakeAck", 2},
                                           SilenceCase{"RequestBlock41", 3 + 2 * 41},
                                           SilenceCase{"AckAfterBlock127", 4 + 2 * 127}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadExchangeTest, FailurePartWayLeavesImageAsItWas) {
    // Frame 3 + 2 * 60 = 123. Blocks 0 to 59 have been received by then, so there is data that
    // could have leaked into the image.
    radio.answerFrame(requestFrame(60), std::nullopt);
    runRead();
    EXPECT_EQ(read.blockIndex(), 60);
    EXPECT_EQ(image, before);
    EXPECT_FALSE(read.radioWasRead());
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "imageTaken"), 0);
}

TEST_F(ReadExchangeTest, ALaterReadAfterAFailureStillSucceeds) {
    radio.answerFrame(requestFrame(10), std::nullopt);
    runRead();
    ASSERT_FALSE(read.radioWasRead());

    ScriptedSerial& line = serial;
    // A fresh model on the same clock and line answers the second run, while the same `read`
    // object is started again. The image must match this model's memory, so nothing of the failed
    // run may remain in the exchange.
    RadioModel second(clock, line);
    runRead();
    EXPECT_EQ(image, second.memory);
    EXPECT_TRUE(read.radioWasRead());
}

TEST_F(ReadExchangeTest, LineFailureEndsTheReadOnceWithConnError) {
    radio.failLineAt(requestFrame(20), "Resource error");
    runRead();
    // The exact list catches a second report, such as a time-out following the line failure.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "released"}));
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].detail, TextMessage::of("LineFailed", "/dev/ttyUSB0", "Resource error"));
    EXPECT_EQ(image, before);
    // No poll may stay scheduled once the exchange has ended.
    EXPECT_TRUE(clock.idle());
}

TEST_F(ReadExchangeTest, PortThatCannotBeOpenedStartsNothing) {
    serial.openSucceeds = false;
    SerialOpenError error;
    // A port that does not open is reported through the return value and `error`; the listener
    // hears nothing, not even a release.
    EXPECT_FALSE(read.start("/dev/ttyUSB0", error));
    EXPECT_EQ(error.kind, SerialOpenError::Kind::NoSuchDevice);
    clock.runUntilIdle();
    EXPECT_TRUE(serial.sent.empty());
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(read.running());
}

class ReadReplyTest : public ReadExchangeTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ReadReplyTest, ReplyTestsAcceptOrDrop) {
    const AnswerCase& c = GetParam();
    radio.answerChunk = 0; // every answer arrives in one receive event
    radio.answerFrame(c.frame, c.answer);
    runRead();
    EXPECT_EQ(read.radioWasRead(), c.succeeds);
    // The last event tells the outcomes apart, because a failed read ends with the release and a
    // good one with the success.
    EXPECT_EQ(listener.events.back(), c.succeeds ? "succeeded" : "released");
    if (!c.succeeds) {
        EXPECT_EQ(image, before);
        // A refused answer counts as no answer: the tool sends nothing after the frame it belongs
        // to, neither an acknowledge nor a repeat.
        EXPECT_EQ(static_cast<int>(radio.fromTool().size()), c.frame + 1)
            << "the step waits out the time-out";
    }
}

// A well-formed reply for block 5: 0x57 ('W'), the address 5 * 8 = 0x0028, the length 8, then the
// eight data bytes.
const Bytes kBlock5Data{0x57, 0x00, 0x28, 0x08, 1, 2, 3, 4, 5, 6, 7, 8};

// The cases mark how strict each step is. The program acknowledge may carry extra bytes, the
// handshake and block acknowledges may not. The end address 0x03F8 (127 * 8) is refused at block
// 5, and block 127 is refused with 0x03F0 (126 * 8).
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadReplyTest,
    ::testing::Values(
        AnswerCase{"IdentificationAnyTail", 1, {0x50, 0xFF, 0x00, 0x12, 0x34, 0x99, 0x00, 0xEE}, true},
        AnswerCase{"IdentificationFirstByteFF", 1, {0xFF, 0x31, 0x32, 0x33, 0x34, 0x00, 0x36, 0x37}, false},
        AnswerCase{"IdentificationFirstByte51", 1, {0x51, 0x31, 0x32, 0x33, 0x34, 0x00, 0x36, 0x37}, false},
        AnswerCase{"IdentificationTooShort", 1, {0x50, 0x31, 0x32, 0x33, 0x34, 0x00, 0x36}, false},
        AnswerCase{"ProgramAckWithExtraBytes", 0, {0x06, 0x00, 0x41}, true},
        AnswerCase{"HandshakeAckWithExtraByte", 2, {0x06, 0x06}, false},
        AnswerCase{"BlockAckWithExtraByte", 4 + 2 * 9, {0x06, 0x00}, false},
        AnswerCase{"DataBlockTooShort", 3 + 2 * 5, {0x57, 0x00, 0x28, 0x08, 1, 2, 3, 4, 5, 6, 7}, false},
        AnswerCase{"DataBlockNotW", 3 + 2 * 5, {0x52, 0x00, 0x28, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}, false},
        AnswerCase{
            "EndAddressBeforeBlock127", 3 + 2 * 5, {0x57, 0x03, 0xF8, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}, false},
        AnswerCase{"Block127WithOtherAddress",
                   3 + 2 * 127,
                   {0x57, 0x03, 0xF0, 0x08, 1, 2, 3, 4, 5, 6, 7, 8},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadExchangeTest, DataReplyWithAnotherAddressIsStoredWhereBlockIndexPoints) {
    radio.answerFrame(requestFrame(5), Bytes{0x57, 0x01, 0x23, 0x08, 1, 2, 3, 4, 5, 6, 7, 8});
    runRead();
    ASSERT_TRUE(read.radioWasRead());
    EXPECT_EQ(Bytes(image.block(5).begin(), image.block(5).end()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // The header names address 0x0123, which lies in block 0x123 / 8 = 36. That block must still
    // hold the radio's own data, so the reply's address did not steer the store.
    EXPECT_EQ(image.block(0x123 / 8)[0], radio.memory.block(0x123 / 8)[0]);
}

TEST_F(ReadExchangeTest, DataReplyLongerThan12BytesIsTakenWithoutItsTail) {
    radio.answerChunk = 0; // the whole reply in one receive event
    Bytes longer = kBlock5Data;
    // The tail ends in 06, the value of an acknowledge, and makes the reply 15 bytes long; bytes 4
    // to 11 are still what is stored.
    longer.insert(longer.end(), {0xDE, 0xAD, 0x06});
    radio.answerFrame(requestFrame(5), longer);
    runRead();
    ASSERT_TRUE(read.radioWasRead());
    EXPECT_EQ(Bytes(image.block(5).begin(), image.block(5).end()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ReadExchangeTest, RepliesSplitIntoSingleBytesWaitForTheThreshold) {
    // The 11 pauses inside a 12-byte reply add up to 27.5 ms, which spans several 9 ms polls but
    // stays far below the time-out.
    radio.byteGapUs = 2500; // each byte alone, with pauses between them
    runRead();
    EXPECT_TRUE(read.radioWasRead());
    EXPECT_EQ(image, radio.memory);
}

TEST_F(ReadExchangeTest, LoneAckWhereABlockIsDueIsAcknowledgedAndThenWaitsForTwelveBytes) {
    radio.alter = [this](int index, const Bytes&, RadioModel::Answer a) {
        if (index == requestFrame(5)) {
            // With the threshold at 12 a single byte raises no event; a line
            // that signals every byte brings the lone 06 to the reply tests.
            serial.setReceiveThreshold(1);
            return RadioModel::Answer{{0x06}};
        }
        return a;
    };
    runRead();
    // The tool acknowledges the lone 06 and goes back to state 3; the radio's 06
    // to that acknowledge is one byte, so with the threshold at 12 no event comes.
    const auto sent = radio.fromTool();
    // Request 5 is frame 13, so 15 frames in all: the request, then one acknowledge as frame 14,
    // and nothing more before the time-out.
    ASSERT_EQ(static_cast<int>(sent.size()), requestFrame(5) + 2);
    EXPECT_EQ(sent.back(), Bytes{0x06});
    // The lone 06 brought no data, so the index has not moved on.
    EXPECT_EQ(read.blockIndex(), 5);
    EXPECT_EQ(read.linkState(), ReadExchange::AckSent);
    EXPECT_EQ(serial.threshold(), 12);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "released"}));
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace lowband::testing
