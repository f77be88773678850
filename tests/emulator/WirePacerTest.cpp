// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/WirePacer.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Every received byte that has come in whole by `now`.
Bytes takeReceived(WirePacer& wire, WirePacer::TimePoint now) {
    Bytes bytes;
    // The result is empty as soon as no further byte is due at `now`, which ends the loop; bytes
    // due later stay queued in the pacer.
    while (const auto next = wire.takeReceived(now)) {
        bytes.push_back(next->byte);
    }
    return bytes;
}

// Each test passes its own times counted from this fixed point, so no result depends on the real
// clock or on how fast the test runs.
const WirePacer::TimePoint t0{std::chrono::seconds(100)};
constexpr auto kByte = WirePacer::kByteTime;

TEST(WirePacer, WithoutPacingBytesPassAtOnce) {
    WirePacer wire(false, false);
    wire.received(Bytes{1, 2, 3}, t0);
    EXPECT_EQ(takeReceived(wire, t0), (Bytes{1, 2, 3}));
    wire.send(Bytes{4, 5}, t0);
    EXPECT_EQ(wire.takeSendable(t0), (Bytes{4, 5}));
    // Nothing is queued in either direction any more, so there is no time to wait for.
    EXPECT_FALSE(wire.nextDue());
}

TEST(WirePacer, PacedBytesAreTakenInOnceTheyHaveCrossedTheLine) {
    WirePacer wire(true, false);
    wire.received(Bytes{1, 2, 3}, t0);
    // The first byte is due only after a full byte time; one microsecond earlier it must still be
    // held back.
    EXPECT_TRUE(!wire.takeReceived(t0 + kByte - microseconds(1)));
    const auto first = wire.takeReceived(t0 + kByte + microseconds(90));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->byte, 1);
    EXPECT_EQ(first->due, t0 + kByte) << "taken late, but in at its own time";
    // The second byte is timed from the first one's due time, not from the moment it was taken.
    // The 90 microseconds of delay above therefore do not add up from byte to byte.
    EXPECT_EQ(wire.nextDue(), t0 + 2 * kByte);
    EXPECT_EQ(takeReceived(wire, t0 + 3 * kByte), (Bytes{2, 3}));
    // A byte read later than the line could bring it starts its own byte time.
    wire.received(Bytes{4}, t0 + milliseconds(10));
    EXPECT_EQ(wire.nextDue(), t0 + milliseconds(10) + kByte);
}

TEST(WirePacer, PacedAnswersLeaveOneByteTimeApart) {
    WirePacer wire(true, false);
    wire.send(Bytes{1, 2, 3, 4}, t0);
    // Byte n of the answer leaves at t0 + n * kByte, so one byte time after queuing only the first
    // is free to go. A late call gets all that have become due, as the next line shows with two.
    EXPECT_EQ(wire.takeSendable(t0 + kByte), Bytes{1});
    EXPECT_EQ(wire.takeSendable(t0 + 3 * kByte), (Bytes{2, 3}));
    // An answer queued meanwhile waits for the one before it.
    wire.send(Bytes{5}, t0 + 3 * kByte);
    EXPECT_EQ(wire.takeSendable(t0 + 4 * kByte), Bytes{4});
    // On its own, byte 5 would be due at t0 + 4 * kByte, but byte 4 holds that place, so it moves
    // one byte time further.
    EXPECT_EQ(wire.nextDue(), t0 + 5 * kByte);
}

TEST(WirePacer, SplitAnswersGoOutOneByteAtATimeTwoMillisecondsApart) {
    WirePacer wire(false, true);
    wire.send(Bytes{1, 2, 3}, t0);
    EXPECT_EQ(wire.takeSendable(t0), Bytes{1});
    EXPECT_TRUE(wire.takeSendable(t0 + milliseconds(1)).empty());
    // Bytes 2 and 3 were due at 2 and 4 ms, so both are overdue at 10 ms. A single call still
    // hands out just one, which keeps the answer split for the reader.
    EXPECT_EQ(wire.takeSendable(t0 + milliseconds(10)), Bytes{2}) << "late: still one byte";
    // The third byte keeps its planned time even though that has already passed.
    EXPECT_EQ(wire.nextDue(), t0 + milliseconds(4));
}

TEST(WirePacer, BytesPutBackGoFirst) {
    WirePacer wire(false, false);
    wire.send(Bytes{1, 2, 3}, t0);
    const Bytes taken = wire.takeSendable(t0);
    // Stands for a write that took only the first byte: 2 and 3 return to the queue and are due at
    // once.
    wire.putBack(std::span(taken).subspan(1), t0);
    EXPECT_TRUE(wire.sending());
    EXPECT_EQ(wire.nextDue(), t0);
    wire.received(Bytes{9}, t0 + milliseconds(1));
    // Passing true leaves the sending side out. Otherwise the bytes put back, already due at t0,
    // would make a caller whose output is blocked wake again and again.
    EXPECT_EQ(wire.nextDue(true), t0 + milliseconds(1)) << "while sending waits, only what comes in is due";
    EXPECT_EQ(wire.takeSendable(t0), (Bytes{2, 3}));
    EXPECT_FALSE(wire.sending());
}

} // namespace
} // namespace lowband
