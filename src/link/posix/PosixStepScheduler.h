// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/StepScheduler.h"
#include "link/posix/PosixEventLoop.h"

namespace lowband {

// Steps on the terminal tool's event loop: posted tasks and one-shot timers.
class PosixStepScheduler : public StepScheduler {
public:
    explicit PosixStepScheduler(PosixEventLoop& loop) : loop_(loop) {}

    void post(std::function<void()> task) override { loop_.post(std::move(task)); }
    void postAfter(int milliseconds, std::function<void()> task) override {
        loop_.startTimer(std::chrono::milliseconds(milliseconds), std::move(task));
    }

private:
    PosixEventLoop& loop_;
};

} // namespace lowband
