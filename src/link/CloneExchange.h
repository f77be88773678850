// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ExchangeListener.h"
#include "link/SerialControl.h"
#include "link/StepLoop.h"
#include "link/StepScheduler.h"

#include <string>

namespace lowband {

// What the read and the write exchange have in common: the port and its step
// loop, the opening frame 02 'PROGRAM', cancelling, and the end of an exchange
// that fails (connError, the port closed, the window released).
class CloneExchange : private StepLoopClient {
public:
    // linkState() once the opening frame is out; the same value in both exchanges.
    static constexpr int kProgramSent = 1;
    static constexpr int kPollLimit = 240;

    // Ends a running exchange at once: nothing more is sent, the port is
    // closed, the owner is told nothing.
    void cancel();

    bool running() const { return running_; }
    int linkState() const { return linkState_; }
    int blockIndex() const { return blockIndex_; }

protected:
    CloneExchange(StepScheduler& scheduler, SerialControl& serial, ExchangeListener& listener,
                  int pollIntervalMs);
    ~CloneExchange() override = default;

    // Opens the port (9600 8N1, RTS), sets the receive threshold to one byte and
    // empties the input. False, with the cause in error, when it cannot be opened.
    bool openPort(const std::string& device, SerialOpenError& error);
    // From block 0 and no state: posts the start step.
    void startLoop();

    // Ends the exchange on the user's word: exchangeStopped, then exchangeReleased.
    void stopByUser();
    // What a failure says beyond its text; a write adds how far it came.
    virtual void describeFailure(ExchangeFailure& /*failure*/) const {}

    SerialControl& serial_;
    ExchangeListener& listener_;
    StepLoop loop_;
    bool running_ = false;
    int linkState_ = 0;
    int blockIndex_ = 0;

private:
    // The start step of both: the opening frame.
    void startStep() override;
    void gaveUp() override;
    void lineFailed(const TextMessage& message) override;

    void fail(ExchangeFailure failure);

    std::string device_;
};

} // namespace lowband
