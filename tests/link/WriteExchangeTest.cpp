// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WriteExchange.h"

#include "ExchangeFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lowband::testing {
namespace {

// Plays whole writes of an image to a simulated radio on a simulated clock, and checks the
// dialogue, the radio's memory and what the listener was told. The fixture fills the image with a
// pattern and keeps a copy of the radio's memory from before the write. A test typically sets its
// faults on the radio or the serial line first, then calls runWrite, which starts the exchange and
// runs the clock until nothing is pending, and only then looks at the records. The parameterised
// suites do the same for silent steps and for odd answers.
class WriteExchangeTest : public ExchangeFixture {
protected:
    WriteExchangeTest() {
        for (std::size_t i = 0; i < RadioImage::kSize; ++i) {
            // Since 13 is odd, the bytes run through all 256 values before they repeat: 255, 242,
            // 229 and so on; byte 20 is 255 - (260 & 0xFF) = 251.
            image[i] = static_cast<std::uint8_t>(255 - (i * 13 & 0xFF));
        }
        radioBefore = radio.memory;
    }

    // A failed ASSERT leaves only this helper, so the checks after the call still run.
    void runWrite() {
        SerialOpenError error;
        ASSERT_TRUE(write.start("/dev/ttyACM0", image, error));
        clock.runUntilIdle();
    }

    static std::vector<RadioModel::Frame> completeDialogue(const RadioImage& image,
                                                           const Bytes& identification) {
        Dialogue d = opening(identification);
        for (int k = 0; k <= 122; ++k) {
            d.tool(dataFrame(k, image));
            d.radio({0x06});
        }
        return d.frames;
    }

    // The write frame of block k is the tool's frame 3 + k.
    static int frameOf(int block) { return 3 + block; }

    RadioImage radioBefore;
    // Built on the base fixture's clock, serial line and listener, which therefore exist before it
    // and outlive it.
    WriteExchange write{clock, serial, listener};
};

TEST_F(WriteExchangeTest, CompleteWriteSendsBlocks0To122AndLeavesTheRestOfTheRadio) {
    runWrite();

    EXPECT_EQ(radio.dialogue, completeDialogue(image, radio.identification));
    for (int k = 0; k < 128; ++k) {
        // Blocks 123 to 127 are never sent, so they must still hold what the radio had before.
        const auto& expected = k <= 122 ? image : radioBefore;
        EXPECT_TRUE(std::ranges::equal(radio.memory.block(k), expected.block(k))) << "block " << k;
    }
    // One past the last block sent, 122.
    EXPECT_EQ(write.blockIndex(), 123);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"succeeded", "released"}));
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(serial.closes, 1);
}

TEST_F(WriteExchangeTest, ProgressCountsTheHandshakeAndEachFrameAndOnceMoreAtSuccess) {
    runWrite();
    ASSERT_EQ(listener.progress.size(), 124u);
    // Step 0 expects a bar value of 1, step 121 expects 122, and steps 122 and 123 stay at 122.
    for (int n = 0; n <= 123; ++n) {
        // The bar's maximum is 122: it is full before the end.
        EXPECT_EQ(listener.progress[static_cast<std::size_t>(n)],
                  (RecordingListener::Progress{"WriteProcess", n, std::min(n + 1, 122)}));
    }
}

TEST_F(WriteExchangeTest, FramesCarryTheImageAsItWasAtTheStart) {
    const RadioImage atStart = image;
    // The hook passes the answer on unchanged; it only serves to overwrite the image at frame 13,
    // so blocks 11 to 122 would carry 0x11 if the exchange read the caller's image as it went.
    radio.alter = [this](int index, const Bytes&, RadioModel::Answer a) {
        if (index == frameOf(10)) {
            image.bytes().fill(0x11); // the image changes while the write runs
        }
        return a;
    };
    runWrite();
    EXPECT_EQ(radio.dialogue, completeDialogue(atStart, radio.identification));
}

TEST_F(WriteExchangeTest, PortThatCannotBeOpenedSendsNothing) {
    serial.openSucceeds = false;
    SerialOpenError error;
    EXPECT_FALSE(write.start("/dev/ttyACM0", image, error));
    clock.runUntilIdle();
    EXPECT_TRUE(serial.sent.empty());
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(write.running());
}

// Where the radio falls silent; whether the unanswered frame is drained before
// the first look (handshake) or looked after at once (write frames).
struct SilenceCase {
    const char* name;
    // Counted from 0 over the tool's frames only, so block 50 is frame 53.
    int unansweredFrame;
    bool drained;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class WriteTimeOutTest : public WriteExchangeTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(WriteTimeOutTest, GivesUpAt241PollsOf4ms) {
    const SilenceCase& c = GetParam();
    radio.answerFrame(c.unansweredFrame, std::nullopt);
    runWrite();

    // The unanswered frame must be the last one sent: silence at frame 53 leaves 54 frames. It is
    // an ASSERT because the next step takes the last entry of the dialogue.
    ASSERT_EQ(static_cast<int>(radio.fromTool().size()), c.unansweredFrame + 1);
    const RadioModel::Frame& last = radio.dialogue.back();
    // A drained frame is timed from its last byte, a write frame from one byte period before its
    // first byte's time.
    const long long firstLook = c.drained ? last.lastByteUs : last.firstByteUs - serial.bytePeriodUs;
    // 241 polls of 4000 µs make 964 ms from the first look to the end.
    EXPECT_EQ(listener.endedAtUs, firstLook + 241 * 4000);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "released"}));
    EXPECT_FALSE(serial.isOpen());
    EXPECT_TRUE(clock.idle());
}

INSTANTIATE_TEST_SUITE_P(Steps, WriteTimeOutTest,
                         ::testing::Values(SilenceCase{"ProgramCommand", 0, true},
                                           SilenceCase{"Identify", 1, true},
                                           SilenceCase{"HandshakeAck", 2, true},
                                           SilenceCase{"FrameOfBlock50", 3 + 50, false},
                                           SilenceCase{"FrameOfBlock122", 3 + 122, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class WriteReplyTest : public WriteExchangeTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(WriteReplyTest, ReplyTestsAcceptOrDrop) {
    const AnswerCase& c = GetParam();
    radio.answerChunk = 0; // every answer arrives in one receive event
    radio.answerFrame(c.frame, c.answer);
    runWrite();
    EXPECT_EQ(listener.events.front(), c.succeeds ? "succeeded" : "failed:connError");
    if (!c.succeeds) {
        EXPECT_EQ(static_cast<int>(radio.fromTool().size()), c.frame + 1)
            << "the step waits out the time-out";
    }
}

// An acknowledgement counts only as the single byte 0x06, and a second byte spoils it. The
// identification needs its eight bytes and is refused when the first is 0x06.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteReplyTest,
    ::testing::Values(AnswerCase{"IdentificationFirstByte50", 1, {0x50, 0, 0, 0, 0, 0, 0, 0}, true},
                      AnswerCase{"IdentificationFirstByteFF", 1, {0xFF, 1, 2, 3, 4, 5, 6, 7}, true},
                      AnswerCase{"IdentificationFirstByte06", 1, {0x06, 1, 2, 3, 4, 5, 6, 7}, false},
                      AnswerCase{"IdentificationTooShort", 1, {0x50, 1, 2, 3, 4, 5, 6}, false},
                      AnswerCase{"ProgramAckWithExtraByte", 0, {0x06, 0x00}, false},
                      AnswerCase{"HandshakeAckWithExtraByte", 2, {0x06, 0x06}, false},
                      AnswerCase{"FrameAckWithExtraByte", 3 + 7, {0x06, 0x15}, false},
                      AnswerCase{"FrameAnsweredWithNak", 3 + 7, {0x15}, false},
                      AnswerCase{"LastFrameAckWithExtraByte", 3 + 122, {0x06, 0x00}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A byte that comes in while a block's header is on its way (a late echo, line
// noise) is no answer to that block: the input is emptied before the data goes
// out, so the block stays unanswered and the write gives up.
TEST_F(WriteExchangeTest, BytesReceivedBetweenABlocksHeaderAndDataAreNotItsReply) {
    constexpr int kBlock = 40;
    const Bytes header = addressed(0x57, kBlock);
    serial.onWrite = [&](const Bytes& bytes) {
        if (bytes == header) {
            serial.receiveNow({0x06});
        }
    };
    // With the radio silent, the stray 0x06 is the only byte that could pass for an
    // acknowledgement; taking it would send block 41 too.
    radio.answerFrame(frameOf(kBlock), std::nullopt);
    runWrite();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "released"}));
    EXPECT_EQ(static_cast<int>(radio.fromTool().size()), frameOf(kBlock) + 1)
        << "no frame follows the unanswered block";
}

TEST_F(WriteExchangeTest, LineFailureEndsTheWriteOnceWithConnError) {
    radio.failLineAt(frameOf(30), "Input/output error");
    runWrite();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:connError", "released"}));
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].detail,
              TextMessage::of("LineFailed", "/dev/ttyACM0", "Input/output error"));
    // No poll may be left behind that could report a second failure later.
    EXPECT_TRUE(clock.idle());
}

} // namespace
} // namespace lowband::testing
