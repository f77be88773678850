// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineDriver.h"

#include "emulator/DefaultRadioMemory.h"
#include "emulator/RadioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace lowband {
namespace {

using namespace lowband::testing;
using Kind = RadioEngine::FrameKind;

// Runs whole conversations against an in-memory RadioEngine and checks both the bytes it answers
// and the memory it ends up with. A session goes program command, identify request, acknowledge,
// and only then block reads and writes, which is why most tests call handshake() first. The
// session state and any half-received frame live in the engine, so the order of the sends inside a
// test matters, while each test starts from a fresh engine on the default memory. Tests that need
// a frame's kind or dropped bytes call receive(), lineIdle() or timeOut() directly, because send()
// keeps only the replies.
TEST(RadioEngine, AnswersAWholeReadDialogueWithItsMemory) {
    const RadioImage memory = defaultRadioMemory();
    RadioEngine radio(memory);

    EXPECT_EQ(send(radio, kProgram), kAck);
    const Bytes ident = send(radio, {0x02});
    // Stops the test here on a short identification, since the next checks index up to byte 5.
    ASSERT_EQ(ident.size(), 8u);
    EXPECT_EQ(ident[0], 0x50);
    EXPECT_EQ(ident[5], 0xF4);
    EXPECT_EQ(send(radio, kAck), kAck);

    RadioImage read;
    for (int block = 0; block < 128; ++block) {
        // Block 127 is asked for at 127 * 8 = 0x3F8, as 52 03 F8 08. In clone mode that is an
        // ordinary read; the same bytes end the session in test mode.
        const Bytes reply = send(radio, readRequest(block));
        ASSERT_EQ(reply.size(), 12u) << "block " << block;
        // With no data, blockFrame() yields only the four header bytes, so this checks the echoed
        // address: block 5 must come back as 57 00 28 08.
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 4), Bytes(blockFrame(block, {}))) << "block " << block;
        std::copy(reply.begin() + 4, reply.end(), read.block(block).begin());
        EXPECT_EQ(send(radio, kAck), kAck) << "block " << block;
    }
    EXPECT_EQ(read, memory);
}

TEST(RadioEngine, StoresAWholeWriteAndLeavesBlocks123To127Alone) {
    const RadioImage before = defaultRadioMemory();
    RadioEngine radio(before);
    handshake(radio);

    RadioImage written;
    for (std::size_t i = 0; i < RadioImage::kSize; ++i) {
        // The cast keeps the low byte: i = 36 gives 255 and i = 37 gives 262, stored as 6. Because
        // 7 is odd, 256 successive bytes all differ, so a block stored at a neighbour's address
        // shows up.
        written[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    // Blocks 123 to 127 are not sent at all. The comparison below therefore shows that the writes
    // to 0..122 do not spill into them, not how the radio answers a write there.
    for (int block = 0; block <= 122; ++block) {
        ASSERT_EQ(send(radio, blockFrame(block, blockOf(written, block))), kAck) << "block " << block;
    }
    for (int block = 0; block < 128; ++block) {
        EXPECT_EQ(blockOf(radio.memory(), block), blockOf(block <= 122 ? written : before, block))
            << "block " << block;
    }
}

TEST(RadioEngine, IdentificationFollowsTheBandCodeInMemoryAfterAWrite) {
    RadioEngine radio(defaultRadioMemory());
    handshake(radio);
    // blockOf() returns a copy, so the edit reaches the radio only through the write frame. A
    // write carries all eight bytes, so the other seven must be sent back as they were.
    Bytes bandBlock = blockOf(radio.memory(), RadioImage::kBandBlock);
    bandBlock[2] = 0xF6;
    ASSERT_EQ(send(radio, blockFrame(RadioImage::kBandBlock, bandBlock)), kAck);

    // The new program command needs no farewell to the running session. The band code is byte 2 of
    // its block but byte 5 of the identification.
    EXPECT_EQ(send(radio, kProgram), kAck);
    EXPECT_EQ(send(radio, {0x02}).at(5), 0xF6);
}

// The settings are given in order as an optional whole identification, an optional band code and
// the service string.
struct IdentCase {
    const char* name;
    RadioEngine::Settings settings;
    Bytes expected;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const IdentCase& c, std::ostream* os) {
    *os << c.name;
}

class Identification : public ::testing::TestWithParam<IdentCase> {};

// handshake() would throw the identification away, so the first two frames are sent by hand.
TEST_P(Identification, IsAnsweredToTheIdentifyRequest) {
    RadioEngine radio(defaultRadioMemory(), GetParam().settings);
    send(radio, kProgram);
    EXPECT_EQ(send(radio, {0x02}), GetParam().expected);
}

// A band code in the settings wins over both sources: it replaces the F4 from memory, and the 5 in
// a given identification becomes F0. Without one, a given identification goes out untouched, at
// whatever length it has, and the band code in memory is not patched into it.
INSTANTIATE_TEST_SUITE_P(
    Settings, Identification,
    ::testing::Values(IdentCase{"Default", {}, {0x50, 'L', 'B', '4', '7', 0xF4, 0x01, 0x00}},
                      IdentCase{"BandCodeOverride",
                                {std::nullopt, 0xF5, "LOWBAND"},
                                {0x50, 'L', 'B', '4', '7', 0xF5, 0x01, 0x00}},
                      IdentCase{"WholeIdent",
                                {Bytes{0xFF, 1, 2, 3, 4, 5, 6, 7}, std::nullopt, "LOWBAND"},
                                {0xFF, 1, 2, 3, 4, 5, 6, 7}},
                      IdentCase{"IdentAndBandCode",
                                {Bytes{0x50, 1, 2, 3, 4, 5, 6, 7}, 0xF0, "LOWBAND"},
                                {0x50, 1, 2, 3, 4, 0xF0, 6, 7}},
                      IdentCase{"ShortIdent", {Bytes{0x50, 0x01}, std::nullopt, "LOWBAND"}, {0x50, 0x01}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames cut into pieces of every size give the same answers as whole ones.
class SplitFrames : public ::testing::TestWithParam<std::size_t> {};

// The stream is 27 bytes, so pieces of 1 give 27 calls, while pieces of 11 give 11, 11 and 5. The
// large pieces also put several frames, and the start of the next, into one call. In single bytes,
// the leading 02 of the program command must not be answered as an identify request.
TEST_P(SplitFrames, AreAnsweredOnceWhole) {
    RadioEngine radio(defaultRadioMemory());
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes stream = cat({kProgram, {0x02}, kAck, blockFrame(9, data), readRequest(9), kAck});
    Bytes replies;
    for (std::size_t at = 0; at < stream.size(); at += GetParam()) {
        const Bytes piece(stream.begin() + static_cast<long>(at),
                          stream.begin() + static_cast<long>(std::min(stream.size(), at + GetParam())));
        const Bytes answer = send(radio, piece);
        replies.insert(replies.end(), answer.begin(), answer.end());
    }
    RadioEngine whole(defaultRadioMemory());
    // The fifth answer is block 9 read back, so it also proves that the write frame was put
    // together correctly from its pieces.
    EXPECT_EQ(replies, cat({kAck, whole.identification(), kAck, kAck, blockFrame(9, data), kAck}));
}

INSTANTIATE_TEST_SUITE_P(PieceSizes, SplitFrames, ::testing::Values(1, 2, 3, 5, 7, 11));

TEST(RadioEngine, DropsStrayBytesAndAnswersTheFrameAfterThem) {
    RadioEngine radio(defaultRadioMemory());
    handshake(radio);
    // 0x52 starts a read request, but 07 cannot be the high byte of an address up to 0x3FF. A
    // parser that simply took four bytes from there would swallow 52 07 52 00 and lose the real
    // request.
    const auto frames = radio.receive(cat({{0x99, 0x52, 0x07}, readRequest(3)}));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, Kind::Ignored);
    EXPECT_EQ(frames[0].bytes, (Bytes{0x99, 0x52, 0x07}));
    EXPECT_TRUE(frames[0].reply.empty());
    EXPECT_EQ(frames[1].kind, Kind::ReadRequest);
    EXPECT_EQ(frames[1].block, 3);
    EXPECT_EQ(frames[1].reply, blockFrame(3, blockOf(radio.memory(), 3)));
}

TEST(RadioEngine, RefusesBlocksBeforeTheHandshakeAndBadAddresses) {
    RadioEngine radio(defaultRadioMemory());
    EXPECT_TRUE(send(radio, readRequest(0)).empty()) << "no program command yet";
    send(radio, kProgram);
    send(radio, {0x02});
    EXPECT_TRUE(send(radio, readRequest(0)).empty()) << "identification not acknowledged yet";
    // The refused read did not end the exchange: the acknowledge is still accepted afterwards.
    EXPECT_EQ(send(radio, kAck), kAck);
    // 0x0400 is 1024, the address block 128 would have, one past the last block.
    EXPECT_TRUE(send(radio, {0x52, 0x04, 0x00, 0x08}).empty()) << "address beyond 0x3FF";
    EXPECT_TRUE(send(radio, {0x52, 0x00, 0x03, 0x08}).empty()) << "address inside a block";
    EXPECT_TRUE(send(radio, {0x52, 0x00, 0x08, 0x10}).empty()) << "length other than 8";
    // The highest valid address, 0x3F8, is still served, so the refusals left neither the session
    // nor the parser stuck.
    EXPECT_EQ(send(radio, readRequest(127)).size(), 12u);
}

TEST(RadioEngine, AProgramCommandRestartsTheSessionAtAnyPoint) {
    RadioEngine radio(defaultRadioMemory());
    handshake(radio);
    // A read request broken off after two bytes, then a new session.
    EXPECT_TRUE(send(radio, {0x52, 0x00}).empty());
    // Counted as the rest of the read request, the first two bytes here would complete it as 52 00
    // 02 50, and the program command would be lost.
    EXPECT_EQ(send(radio, kProgram), kAck);
    EXPECT_EQ(radio.mode(), RadioEngine::Mode::AwaitIdentRequest);
    EXPECT_EQ(send(radio, {0x02}).size(), 8u);
}

TEST(RadioEngine, AQuietLineEndsAFrameBrokenOff) {
    const RadioImage before = defaultRadioMemory();
    RadioEngine radio(before);
    handshake(radio);
    // A write frame for block 2 with one of its eight data bytes, so seven are still to come.
    EXPECT_TRUE(send(radio, {0x57, 0x00, 0x10, 0x08, 0xAA}).empty());
    ASSERT_TRUE(radio.midFrame());

    const auto dropped = radio.lineIdle();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].kind, Kind::Ignored);
    EXPECT_EQ(dropped[0].bytes, (Bytes{0x57, 0x00, 0x10, 0x08, 0xAA}));
    EXPECT_FALSE(radio.midFrame());
    // The next session's program command is not taken for the rest of that write frame.
    EXPECT_EQ(send(radio, kProgram), kAck);
    EXPECT_EQ(radio.mode(), RadioEngine::Mode::AwaitIdentRequest);
    // Had the old frame stayed open, seven bytes of the program command would have filled it, and
    // block 2 would now hold AA 02 50 52 4F 47 52 41.
    EXPECT_EQ(radio.memory(), before);
}

struct QuietLine {
    const char* name;
    Bytes sent;     // from a fresh radio, before the line goes quiet
    bool forgotten; // the radio then waits for a program command again
};

void PrintTo(const QuietLine& c, std::ostream* os) {
    *os << c.name;
}

class AQuietLine : public ::testing::TestWithParam<QuietLine> {};

TEST_P(AQuietLine, GivesUpOnlyAnExchangeThatWaitsForTheTool) {
    RadioEngine radio(defaultRadioMemory());
    send(radio, GetParam().sent);
    // Taken after the bytes are sent, so it is the mode the exchange had reached, which a radio
    // that does not give up must keep.
    const RadioEngine::Mode before = radio.mode();

    const auto frames = radio.timeOut();
    EXPECT_FALSE(radio.midFrame());
    const bool noted = std::any_of(frames.begin(), frames.end(),
                                   [](const auto& f) { return f.name == "exchange timed out"; });
    EXPECT_EQ(noted, GetParam().forgotten);
    // After the identification the radio stays in its mode and still answers the acknowledge. Test
    // mode is kept too, but a bare acknowledge gets no answer there, hence the extra terms in the
    // next check.
    EXPECT_EQ(radio.mode(), GetParam().forgotten ? RadioEngine::Mode::Idle : before);
    // A forgotten exchange answers none of its frames, not even an acknowledge.
    EXPECT_EQ(send(radio, kAck).empty(),
              GetParam().forgotten || before == RadioEngine::Mode::Test || before == RadioEngine::Mode::Idle);
}

// There is no name generator here, because these names contain spaces, which GoogleTest does not
// allow in test names. PrintTo shows them instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, AQuietLine,
    ::testing::Values(QuietLine{"after the program command", kProgram, true},
                      QuietLine{"in clone mode", cat({kProgram, {0x02}, kAck}), true},
                      QuietLine{"in a write frame broken off",
                                cat({kProgram, {0x02}, kAck, {0x57, 0x00, 0x10, 0x08, 0xAA}}), true},
                      QuietLine{"while the tool asks about the band", cat({kProgram, {0x02}}), false},
                      QuietLine{"in test mode", cat({kProgram, {0x02}, kAck, kService}), false},
                      QuietLine{"idle", {}, false}));

} // namespace
} // namespace lowband
