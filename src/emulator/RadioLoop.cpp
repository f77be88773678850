// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/RadioLoop.h"

#include "files/ChannelDataFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace lowband {
namespace {

using std::chrono::milliseconds;

// With nobody on the slave the master reports a hang-up on every poll: look again this much later.
constexpr auto kSlaveAbsentRetry = milliseconds(20);
// Before hanging up or exiting, the far end must have read the last answer. Bytes written to the
// master reach the slave's queue a little later, so the queue only counts once this has passed.
constexpr auto kDrainSettle = milliseconds(50);
// How often to look whether the far end has read the last answer, and how long to wait for it at most.
constexpr auto kDrainLook = milliseconds(2);
constexpr auto kDrainLimit = milliseconds(2000);

// A frame whose rest has not come for this long is given up; the tool's frames come without pauses.
constexpr auto kFrameGapLimit = milliseconds(500);
// An exchange the tool has left this long is given up, as the radio does: a tool that died
// mid-exchange leaves nothing behind for the next one.
constexpr auto kExchangeTimeout = milliseconds(1000);

// The most a byte may go out before its time to make up for late wake-ups.
constexpr auto kWakeAheadLimit = std::chrono::microseconds(300);

constexpr int kStatusPtyFailed = 1;
constexpr int kStatusSaveFailed = 1;

timespec toTimespec(WirePacer::Clock::duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(d, d.zero())).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

} // namespace

RadioLoop::RadioLoop(PseudoTerminal& pty, RadioEngine& engine, ReplyFaults& faults, FrameLog& log,
                     Settings settings)
    : pty_(pty), engine_(engine), faults_(faults), log_(log), settings_(std::move(settings)),
      wire_(settings_.pace, settings_.split), savedMemory_(engine.memory()) {}

int RadioLoop::run(int stopFd) {
    const int served = serve(stopFd);
    if (settings_.save && engine_.memory() != savedMemory_) {
        save();
    }
    if (ending_ != Ending::None) {
        std::cerr << "lowband-radio: " << endingReason_ << "\n";
    }
    if (ending_ == Ending::HangUp) {
        pty_.close();
    }
    return served != 0 ? served : status_;
}

int RadioLoop::serve(int stopFd) {
    for (;;) {
        auto now = WirePacer::Clock::now();
        // Bytes due within the usual wake-up lateness count as due now (see wakeAhead_).
        deliver(now + wakeAhead_);
        if (!flush(now + wakeAhead_)) {
            return kStatusPtyFailed;
        }
        if (ending_ != Ending::None && !wire_.sending()) {
            endingSince_ = endingSince_.value_or(now);
            const bool settled = !lastWritten_ || now - *lastWritten_ >= kDrainSettle;
            if ((settled && pty_.unreadBySlave() == 0) || now - *endingSince_ >= kDrainLimit) {
                return 0;
            }
        }

        // While the line is full, POLLOUT says when the next answer byte can go.
        std::optional<WirePacer::TimePoint> wake = wire_.nextDue(waitWritable_);
        if (engine_.midFrame() && lastReceived_) {
            const auto giveUp = *lastReceived_ + kFrameGapLimit;
            wake = wake ? std::min(*wake, giveUp) : giveUp;
        }
        if (exchangeMayTimeOut()) {
            const auto giveUp = *lastReceived_ + kExchangeTimeout;
            wake = wake ? std::min(*wake, giveUp) : giveUp;
        }
        if (ending_ != Ending::None && !wire_.sending()) {
            wake = now + kDrainLook;
        }
        const bool slaveAbsent = slaveAbsentUntil_ && now < *slaveAbsentUntil_;
        if (slaveAbsent && (!wake || *slaveAbsentUntil_ < *wake)) {
            wake = slaveAbsentUntil_;
        }

        std::array<pollfd, 2> fds{};
        fds[0] = {stopFd, POLLIN, 0};
        fds[1] = {slaveAbsent ? -1 : pty_.master(),
                  static_cast<short>(POLLIN | (waitWritable_ ? POLLOUT : 0)), 0};
        timespec timeout{};
        const auto target = wake ? std::max(now, *wake - wakeAhead_) : now;
        if (wake) {
            timeout = toTimespec(target - now);
        }
        const int ready = ::ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr);
        if (ready == 0 && target > now) {
            // A timed wake-up: learn how late it came.
            const auto late = std::clamp<WirePacer::Clock::duration>(
                WirePacer::Clock::now() - target, WirePacer::Clock::duration::zero(), kWakeAheadLimit);
            wakeAhead_ = (wakeAhead_ * 7 + late) / 8;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::cerr << "lowband-radio: waiting on " << pty_.slavePath()
                      << " failed: " << std::strerror(errno) << "\n";
            return kStatusPtyFailed;
        }
        if (fds[0].revents != 0) {
            return 0;
        }
        now = WirePacer::Clock::now();
        if (fds[1].revents & POLLOUT) {
            waitWritable_ = false;
        }
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !readLine(now)) {
            return kStatusPtyFailed;
        }
    }
}

bool RadioLoop::readLine(WirePacer::TimePoint now) {
    std::array<std::uint8_t, 512> buffer{};
    for (;;) {
        const ssize_t got = ::read(pty_.master(), buffer.data(), buffer.size());
        if (got > 0) {
            // A radio that is hanging up or leaving takes nothing more in.
            if (ending_ == Ending::None) {
                wire_.received(std::span(buffer.data(), static_cast<std::size_t>(got)), now);
            }
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        if (got == 0 || errno == EIO) {
            // Nobody has the slave open: wait for the cable to be plugged in again.
            slaveAbsentUntil_ = now + kSlaveAbsentRetry;
            return true;
        }
        std::cerr << "lowband-radio: reading " << pty_.slavePath() << " failed: " << std::strerror(errno)
                  << "\n";
        return false;
    }
}

void RadioLoop::deliver(WirePacer::TimePoint now) {
    bool took = false;
    // One byte at a time, as the radio takes them off the line. The answer starts from the moment
    // the frame's last byte was in, not from when this loop woke up, so late wake-ups do not add up.
    while (const auto next = wire_.takeReceived(now)) {
        took = true;
        lastReceived_ = next->due;
        if (faults_.replacesRadio()) {
            wire_.send(faults_.lineAnswer(next->byte), next->due);
            continue;
        }
        for (const RadioEngine::Frame& frame : engine_.receive(std::span(&next->byte, 1))) {
            handle(frame, next->due);
        }
    }
    if (took || !lastReceived_) {
        return;
    }
    const auto quiet = now - *lastReceived_;
    if (exchangeMayTimeOut() && quiet >= kExchangeTimeout) {
        for (const RadioEngine::Frame& frame : engine_.timeOut()) {
            log_.write(frame);
        }
    } else if (engine_.midFrame() && quiet >= kFrameGapLimit) {
        for (const RadioEngine::Frame& frame : engine_.lineIdle()) {
            log_.write(frame);
        }
    }
}

bool RadioLoop::exchangeMayTimeOut() const {
    return settings_.exchangeTimeout && engine_.exchangeWaiting() && lastReceived_ && ending_ == Ending::None;
}

void RadioLoop::handle(const RadioEngine::Frame& frame, WirePacer::TimePoint now) {
    using Kind = RadioEngine::FrameKind;
    log_.write(frame);
    if (ending_ != Ending::None) {
        return;
    }
    if (frame.kind == Kind::Program) {
        // Whatever an earlier session left unread would be taken for this session's answers.
        pty_.discardUnread();
    }
    const bool writeComplete = frame.kind == Kind::WriteFrame && frame.block == RadioImage::kLastWrittenBlock;
    if (settings_.save && (writeComplete || frame.kind == Kind::Leave)) {
        // On disk before the tool sees the answer.
        save();
    }
    const ReplyFaults::Outcome outcome = faults_.apply(frame);
    wire_.send(outcome.reply, now);
    if (outcome.hangUpAfter) {
        ending_ = Ending::HangUp;
        endingReason_ = "hung up after block " + std::to_string(frame.block) + ", as asked";
    } else if (writeComplete && settings_.exitAfterWrite) {
        ending_ = Ending::ExitAfterWrite;
        endingReason_ = "write complete, exiting as asked";
    }
}

bool RadioLoop::flush(WirePacer::TimePoint now) {
    while (!waitWritable_) {
        const std::vector<std::uint8_t> bytes = wire_.takeSendable(now);
        if (bytes.empty()) {
            return true;
        }
        const ssize_t written = ::write(pty_.master(), bytes.data(), bytes.size());
        const std::size_t done = written > 0 ? static_cast<std::size_t>(written) : 0;
        if (done > 0) {
            lastWritten_ = now;
        }
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != EIO) {
            std::cerr << "lowband-radio: writing " << pty_.slavePath() << " failed: " << std::strerror(errno)
                      << "\n";
            return false;
        }
        if (done < bytes.size()) {
            // The far end's buffer is full (or nobody is there): wait until it takes more.
            wire_.putBack(std::span(bytes).subspan(done), now);
            waitWritable_ = true;
        }
    }
    return true;
}

void RadioLoop::save() {
    try {
        ChannelDataFile::save(*settings_.save, engine_.memory());
        savedMemory_ = engine_.memory();
    } catch (const std::exception& error) {
        std::cerr << "lowband-radio: " << error.what() << "\n";
        status_ = kStatusSaveFailed;
    }
}

} // namespace lowband
