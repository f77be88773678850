// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineDriver.h"

#include "emulator/DefaultRadioMemory.h"
#include "emulator/ReplyFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace lowband {
namespace {

using namespace lowband::testing;
using Kind = RadioEngine::FrameKind;

// Feeds hand-made frames to ReplyFaults, which takes a frame with the radio's proper reply and
// returns what really goes out, and whether to hang up afterwards. No engine is involved, so the
// replies can be plain fixed bytes. Faults that name a frame or block depend on what was applied
// before, so a whole session must pass through a single object in order. Echo and noise work
// differently: they answer byte by byte through lineAnswer().
RadioEngine::Frame blockRead(int block) {
    return {Kind::ReadRequest, readRequest(block), "read block", blockFrame(block, Bytes(8, 0x11)), block};
}
RadioEngine::Frame ackFrame() {
    // The last member is the block number, -1 for a frame that concerns no block.
    return {Kind::Acknowledge, kAck, "acknowledge", kAck, -1};
}

// Starts from default settings, so a test's lambda names only the fault it switches on.
template <typename Change> FaultSettings With(Change change) {
    FaultSettings settings;
    change(settings);
    return settings;
}

// The answers the faults let out for: program, identify, ack, then blocks 0..3 each with its ack.
std::vector<Bytes> answersWith(const FaultSettings& settings) {
    ReplyFaults faults(settings);
    std::vector<RadioEngine::Frame> frames = {
        {Kind::Program, kProgram, "program", kAck, -1},
        {Kind::IdentifyRequest, {0x02}, "identify request", {0x50, 1, 2, 3, 4, 0xF4, 6, 7}, -1},
        ackFrame(),
    };
    // The three opening frames take indexes 0 to 2, so block b is answered at 3 + 2b and its
    // acknowledge at 4 + 2b: block 1 is index 5, which is frame 6 when counted from 1.
    for (int block = 0; block < 4; ++block) {
        frames.push_back(blockRead(block));
        frames.push_back(ackFrame());
    }
    std::vector<Bytes> answers;
    for (const auto& frame : frames) {
        answers.push_back(faults.apply(frame).reply);
    }
    return answers;
}

TEST(ReplyFaults, WithoutFaultsEveryAnswerGoesOutAsItIs) {
    const auto answers = answersWith({});
    ASSERT_EQ(answers.size(), 11u);
    EXPECT_EQ(answers[0], kAck);
    EXPECT_EQ(answers[5], blockFrame(1, Bytes(8, 0x11)));
}

TEST(ReplyFaults, SilentAnswersNothing) {
    for (const Bytes& answer : answersWith(With([](auto& f) { f.silent = true; }))) {
        EXPECT_TRUE(answer.empty());
    }
}

TEST(ReplyFaults, StopAfterBlockAnswersThatBlockAndNothingAfterIt) {
    const auto answers = answersWith(With([](auto& f) { f.stopAfterBlock = 1; }));
    EXPECT_EQ(answers[5], blockFrame(1, Bytes(8, 0x11)));
    // Index 6 is the acknowledge right after block 1, so the silence starts with the very next
    // frame.
    for (std::size_t i = 6; i < answers.size(); ++i) {
        EXPECT_TRUE(answers[i].empty()) << "frame " << i + 1;
    }
}

struct WrongByteCase {
    int frame;          // 1-based
    std::size_t offset; // requested
    std::size_t at;     // where the wrong byte lands
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const WrongByteCase& c, std::ostream* os) {
    *os << "frame " << c.frame << ", offset " << c.offset;
}

class WrongByte : public ::testing::TestWithParam<WrongByteCase> {};

TEST_P(WrongByte, InvertsOneByteOfThatFramesAnswerOnly) {
    const auto plain = answersWith({});
    const auto faulty = answersWith(With([](auto& f) {
        f.wrongByteAtFrame = GetParam().frame;
        f.wrongByteOffset = GetParam().offset;
    }));
    for (std::size_t i = 0; i < plain.size(); ++i) {
        Bytes expected = plain[i];
        if (static_cast<int>(i) + 1 == GetParam().frame) {
            // Inverting all eight bits can never give the same byte back; an acknowledge 06
            // becomes F9.
            expected[GetParam().at] ^= 0xFF;
        }
        EXPECT_EQ(faulty[i], expected) << "frame " << i + 1;
    }
}

// An offset past the end falls on the last byte rather than wrapping round: 9 in a one-byte
// acknowledge lands at 0, and 40 in a twelve-byte block answer lands at 11, where a remainder
// would give 4.
INSTANTIATE_TEST_SUITE_P(Cases, WrongByte,
                         ::testing::Values(WrongByteCase{1, 0, 0}, WrongByteCase{2, 5, 5},
                                           WrongByteCase{4, 2, 2}, WrongByteCase{3, 9, 0},
                                           WrongByteCase{6, 40, 11}));

TEST(ReplyFaults, GarbageKeepsTheLengthButNeverTheRightAnswer) {
    const auto plain = answersWith({});
    const auto garbage = answersWith(With([](auto& f) {
        f.garbage = true;
        f.seed = 7;
    }));
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // With equal lengths, the next check can pass only if some byte differs, even for an
        // acknowledge that is a single byte long.
        EXPECT_EQ(garbage[i].size(), plain[i].size());
        EXPECT_NE(garbage[i], plain[i]) << "frame " << i + 1;
    }
    // answersWith() builds a new ReplyFaults, so the random sequence starts again from the same
    // seed.
    EXPECT_EQ(answersWith(With([](auto& f) {
                  f.garbage = true;
                  f.seed = 7;
              })),
              garbage)
        << "the seed makes it repeatable";
}

TEST(ReplyFaults, HangUpFollowsTheAnswerToThatBlock) {
    ReplyFaults faults(With([](auto& f) { f.hangupAfterBlock = 2; }));
    // Block 1 comes before the chosen block and must not end the connection.
    EXPECT_FALSE(faults.apply(blockRead(1)).hangUpAfter);
    const auto outcome = faults.apply(blockRead(2));
    EXPECT_TRUE(outcome.hangUpAfter);
    EXPECT_EQ(outcome.reply, blockFrame(2, Bytes(8, 0x11))) << "the block's answer still goes out";
}

TEST(ReplyFaults, DroppedBytesAreNoFrameToCount) {
    ReplyFaults faults(With([](auto& f) { f.wrongByteAtFrame = 1; }));
    // If the ignored frame were counted, it would be frame 1 and use up the fault, and the
    // acknowledge would go out as 06 instead of F9.
    faults.apply({Kind::Ignored, {0x99}, "ignored", {}, -1});
    EXPECT_EQ(faults.apply(ackFrame()).reply, Bytes{0xF9});
}

TEST(ReplyFaults, OnlyALineFaultStandsInForTheRadio) {
    // Silence and garbage change the answers to recognised frames, so the radio still has to take
    // part.
    EXPECT_FALSE(ReplyFaults(With([](auto& f) {
                     f.silent = true;
                     f.garbage = true;
                 })).replacesRadio());
    EXPECT_TRUE(ReplyFaults(With([](auto& f) { f.echo = true; })).replacesRadio());
    EXPECT_TRUE(ReplyFaults(With([](auto& f) { f.noise = true; })).replacesRadio());
}

TEST(ReplyFaults, AnEchoingLineSendsBackEveryByte) {
    ReplyFaults faults(With([](auto& f) { f.echo = true; }));
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(faults.lineAnswer(static_cast<std::uint8_t>(byte)), Bytes{static_cast<std::uint8_t>(byte)});
    }
}

TEST(ReplyFaults, NoiseIsNeverTheByteSentNorAnAcknowledge) {
    ReplyFaults faults(With([](auto& f) { f.noise = true; }));
    Bytes heard;
    // Four rounds give 1024 answers. With 06 ruled out, at most 255 different values can occur, so
    // asking for more than 200 leaves room for chance.
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            const Bytes answer = faults.lineAnswer(static_cast<std::uint8_t>(byte));
            ASSERT_EQ(answer.size(), 1u);
            EXPECT_NE(answer[0], byte);
            EXPECT_NE(answer[0], 0x06);
            heard.push_back(answer[0]);
        }
    }
    // std::unique removes only neighbouring duplicates, so the bytes must be sorted before the
    // distinct ones are counted.
    std::sort(heard.begin(), heard.end());
    EXPECT_GT(std::unique(heard.begin(), heard.end()) - heard.begin(), 200) << "noise, not a fixed answer";
}

} // namespace
} // namespace lowband
