// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace lowband {

// Timing of the emulated serial line. With pacing, a byte counts as received
// once its whole frame (10 bits at 9600 baud, 1.04 ms) would have passed, and
// each byte sent takes the same time; with splitting, answers go out one byte
// at a time at least 2 ms apart. Without either, bytes pass at once.
class WirePacer {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    static constexpr Clock::duration kByteTime = std::chrono::nanoseconds(1'041'667);
    static constexpr Clock::duration kSplitGap = std::chrono::milliseconds(2);

    struct TimedByte {
        std::uint8_t byte;
        TimePoint due; // when it has come in whole, or may go out
    };

    WirePacer(bool pace, bool split) : pace_(pace), split_(split) {}

    // Bytes read from the line at `now`.
    void received(std::span<const std::uint8_t> bytes, TimePoint now);
    // The next received byte, if it has come in whole by `now`.
    std::optional<TimedByte> takeReceived(TimePoint now);

    // Queues an answer at `now`.
    void send(std::span<const std::uint8_t> bytes, TimePoint now);
    // The queued bytes due by `now` (one at most when splitting).
    std::vector<std::uint8_t> takeSendable(TimePoint now);
    // Bytes taken but not written (the line was full): they go first, at once.
    void putBack(std::span<const std::uint8_t> bytes, TimePoint now);
    bool sending() const { return !outgoing_.empty(); }

    // When the next byte is due in either direction (only the received ones while sending waits).
    std::optional<TimePoint> nextDue(bool sendingBlocked = false) const;

private:
    bool pace_;
    bool split_;
    std::deque<TimedByte> incoming_;
    std::deque<TimedByte> outgoing_;
    std::optional<TimePoint> lastIncoming_;
    std::optional<TimePoint> lastOutgoing_;
};

} // namespace lowband
