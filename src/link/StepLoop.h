// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialControl.h"
#include "link/StepScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lowband {

// How a send step treats the line around its frame.
enum class SendConvention {
    // Received bytes are discarded first, and the next look waits until the
    // frame has left the output queue. Every send of the read and write
    // handshakes and the read requests.
    DiscardAndDrain,
    // The frame is queued and nothing else happens; the next look follows at
    // once. The two halves of the write frame and the test exchange.
    Plain,
};

// What an exchange puts on top of the step loop: its states and reply tests.
// Every call comes from the event loop, one at a time.
class StepLoopClient {
public:
    virtual ~StepLoopClient() = default;

    // The start step: send the first frame with StepLoop::send.
    virtual void startStep() = 0;
    // A look that finds the reply flag set. The state either sends its next
    // frame (StepLoop::send), or ends the exchange (StepLoop::finish), or does
    // neither: then it calls for nothing and the look polls as if unanswered.
    virtual void repliedStep() = 0;
    // One receive event's bytes as ReplyHex (never empty). A reply test that
    // matches calls StepLoop::flagReply.
    virtual void replyReceived(const std::string& replyHex) = 0;
    // The poll limit has passed without a flagged reply. Nothing more is posted.
    virtual void gaveUp() = 0;
    // The port failed; the adapter has closed it. Nothing more is posted. Also
    // comes after finish while the client still holds the port open.
    virtual void lineFailed(const TextMessage& message) = 0;
};

// The message-driven step loop shared by the read, write and test exchanges.
//
// A look runs from the event loop. With the reply flag set it lets the client
// act; without it, it counts one poll and looks again after the poll interval,
// until the count has passed the limit: with a limit of 240 the 242nd look gives
// up, 241 intervals after the first. A reply flagged while the loop waits runs
// the next look at once, so an answered step never waits out its interval; only
// unanswered polls count toward the limit. Nothing blocks: the drain wait polls
// the output queue through the scheduler.
class StepLoop {
public:
    // pollLimit is asked at every poll (the test exchange's limit is a setting).
    StepLoop(StepScheduler& scheduler, SerialControl& serial, StepLoopClient& client, int pollIntervalMs,
             std::function<int()> pollLimit);
    ~StepLoop();
    StepLoop(const StepLoop&) = delete;
    StepLoop& operator=(const StepLoop&) = delete;

    // Takes the serial control's receive and error events and posts the start step.
    void start();

    // A send step: clears the reply flag and the wait counter, then queues the
    // frame as the convention says. Inside repliedStep/startStep the next look
    // is scheduled when the step returns; elsewhere call postStep afterwards.
    void send(const std::vector<std::uint8_t>& frame, SendConvention convention);

    // Posts a look now, replacing a pending one (a send from outside a step).
    void postStep();

    // Called by a reply test that matched.
    void flagReply() { replied_ = true; }

    // From a step: nothing more is posted (the exchange has ended, or waits for
    // something outside the loop) until start or postStep.
    void finish();

    // Drops whatever is pending and releases the serial control's events.
    void stop();

    int waitCount() const { return waitCount_; }
    bool running() const { return phase_ != Phase::Idle; }

    StepScheduler& scheduler() { return scheduler_; }

private:
    enum class Phase { Idle, Stepping, Draining, Waiting };

    void startStep();
    void look();
    void afterStep();
    void checkDrained();
    void receive();
    void lineError(const TextMessage& message);

    // Runs task from the event loop now (delayMs < 0) or after delayMs; a later
    // schedule or stop makes it a no-op.
    void schedule(int delayMs, void (StepLoop::*task)());

    StepScheduler& scheduler_;
    SerialControl& serial_;
    StepLoopClient& client_;
    const int pollIntervalMs_;
    const std::function<int()> pollLimit_;

    Phase phase_ = Phase::Idle;
    bool replied_ = false;
    int waitCount_ = 0;
    bool sentInStep_ = false;
    bool drainPending_ = false;
    bool finished_ = false;
    unsigned long long generation_ = 0;
    // Tasks already posted check it, so a loop destroyed with work pending is safe.
    std::shared_ptr<StepLoop*> self_;
};

} // namespace lowband
