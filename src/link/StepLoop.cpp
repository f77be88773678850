// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/StepLoop.h"

#include "link/ReplyHex.h"

#include <utility>

namespace lowband {

namespace {

// How often the drain wait looks at the output queue.
constexpr int kDrainPollMs = 1;

} // namespace

StepLoop::StepLoop(StepScheduler& scheduler, SerialControl& serial, StepLoopClient& client,
                   int pollIntervalMs, std::function<int()> pollLimit)
    : scheduler_(scheduler), serial_(serial), client_(client), pollIntervalMs_(pollIntervalMs),
      pollLimit_(std::move(pollLimit)), self_(std::make_shared<StepLoop*>(this)) {}

StepLoop::~StepLoop() {
    stop();
}

void StepLoop::start() {
    serial_.onReceive = [this] { receive(); };
    serial_.onError = [this](const TextMessage& message) { lineError(message); };
    finished_ = false;
    phase_ = Phase::Stepping;
    schedule(-1, &StepLoop::startStep);
}

void StepLoop::startStep() {
    waitCount_ = 0;
    replied_ = false;
    sentInStep_ = false;
    drainPending_ = false;
    client_.startStep();
    afterStep();
}

void StepLoop::send(const std::vector<std::uint8_t>& frame, SendConvention convention) {
    waitCount_ = 0;
    replied_ = false;
    if (convention == SendConvention::DiscardAndDrain) {
        serial_.discardInput();
        drainPending_ = true;
    }
    serial_.write(frame);
    sentInStep_ = true;
}

void StepLoop::postStep() {
    finished_ = false;
    phase_ = Phase::Stepping;
    schedule(-1, &StepLoop::look);
}

void StepLoop::finish() {
    finished_ = true;
    phase_ = Phase::Idle;
    ++generation_;
}

void StepLoop::stop() {
    phase_ = Phase::Idle;
    ++generation_;
    serial_.onReceive = nullptr;
    serial_.onError = nullptr;
}

void StepLoop::look() {
    sentInStep_ = false;
    drainPending_ = false;
    if (replied_) {
        client_.repliedStep();
        if (finished_ || sentInStep_) {
            afterStep();
            return;
        }
    }
    if (phase_ == Phase::Idle) {
        return; // the client stopped the loop
    }
    if (waitCount_ > pollLimit_()) {
        phase_ = Phase::Idle;
        ++generation_;
        client_.gaveUp();
        return;
    }
    ++waitCount_;
    phase_ = Phase::Waiting;
    schedule(pollIntervalMs_, &StepLoop::look);
}

// What follows a step in which the client sent, finished or did nothing.
void StepLoop::afterStep() {
    if (finished_ || phase_ == Phase::Idle) {
        return;
    }
    if (!sentInStep_) {
        look();
        return;
    }
    sentInStep_ = false;
    if (drainPending_) {
        drainPending_ = false;
        phase_ = Phase::Draining;
        schedule(-1, &StepLoop::checkDrained);
        return;
    }
    phase_ = Phase::Stepping;
    schedule(-1, &StepLoop::look);
}

// The frame has left once the output queue is empty; the queue is not reset
// afterwards, since that would drop what the line driver still holds.
void StepLoop::checkDrained() {
    if (serial_.isOpen() && serial_.bytesToWrite() > 0) {
        schedule(kDrainPollMs, &StepLoop::checkDrained);
        return;
    }
    phase_ = Phase::Stepping;
    schedule(-1, &StepLoop::look);
}

void StepLoop::receive() {
    if (!serial_.isOpen()) {
        return;
    }
    const std::vector<std::uint8_t> bytes = serial_.readAll();
    if (bytes.empty()) {
        return;
    }
    client_.replyReceived(replyHexOf(bytes));
    if (replied_ && phase_ == Phase::Waiting) {
        // The reply is in: the next frame goes out from here rather than a
        // loop pass later; the pending look of the wait is dropped.
        phase_ = Phase::Stepping;
        ++generation_;
        look();
    }
}

void StepLoop::lineError(const TextMessage& message) {
    phase_ = Phase::Idle;
    ++generation_;
    client_.lineFailed(message);
}

void StepLoop::schedule(int delayMs, void (StepLoop::*task)()) {
    const unsigned long long generation = ++generation_;
    const std::weak_ptr<StepLoop*> alive = self_;
    auto run = [alive, generation, task] {
        auto self = alive.lock();
        if (self && (*self)->generation_ == generation) {
            ((**self).*task)();
        }
    };
    if (delayMs < 0) {
        scheduler_.post(std::move(run));
    } else {
        scheduler_.postAfter(delayMs, std::move(run));
    }
}

} // namespace lowband
