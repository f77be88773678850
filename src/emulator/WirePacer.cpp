// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/WirePacer.h"

#include <algorithm>

namespace lowband {

// Gives each byte a due time and holds it in a queue per direction until the caller's clock
// reaches it. Nothing here waits: the caller asks nextDue when to wake, then takes what is due.
void WirePacer::received(std::span<const std::uint8_t> bytes, TimePoint now) {
    for (const std::uint8_t b : bytes) {
        TimePoint due = now;
        if (pace_) {
            // Chains on the previous byte: three bytes read at once fall due after 1.04, 2.08 and
            // 3.13 ms.
            due = std::max(now, lastIncoming_.value_or(now)) + kByteTime;
        }
        lastIncoming_ = due;
        incoming_.push_back({b, due});
    }
}

std::optional<WirePacer::TimedByte> WirePacer::takeReceived(TimePoint now) {
    if (incoming_.empty() || incoming_.front().due > now) {
        return std::nullopt;
    }
    const TimedByte next = incoming_.front();
    incoming_.pop_front();
    return next;
}

void WirePacer::send(std::span<const std::uint8_t> bytes, TimePoint now) {
    for (const std::uint8_t b : bytes) {
        const TimePoint start = std::max(now, lastOutgoing_.value_or(now));
        TimePoint due = pace_ ? start + kByteTime : start;
        if (split_ && lastOutgoing_) {
            // Measured from the previous byte's due time, so the 2 ms gap outweighs the 1.04 ms
            // byte time.
            due = std::max(due, *lastOutgoing_ + kSplitGap);
        }
        lastOutgoing_ = due;
        outgoing_.push_back({b, due});
    }
}

std::vector<std::uint8_t> WirePacer::takeSendable(TimePoint now) {
    std::vector<std::uint8_t> bytes;
    while (!outgoing_.empty() && outgoing_.front().due <= now && !(split_ && !bytes.empty())) {
        bytes.push_back(outgoing_.front().byte);
        outgoing_.pop_front();
    }
    return bytes;
}

void WirePacer::putBack(std::span<const std::uint8_t> bytes, TimePoint now) {
    // Pushing to the front in reverse keeps the original order.
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        outgoing_.push_front({*it, now});
    }
}

std::optional<WirePacer::TimePoint> WirePacer::nextDue(bool sendingBlocked) const {
    std::optional<TimePoint> next;
    if (!incoming_.empty()) {
        next = incoming_.front().due;
    }
    // Leaving out blocked output keeps an overdue byte from waking the caller again and again.
    if (!sendingBlocked && !outgoing_.empty() && (!next || outgoing_.front().due < *next)) {
        next = outgoing_.front().due;
    }
    return next;
}

} // namespace lowband
