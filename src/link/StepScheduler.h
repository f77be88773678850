// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace lowband {

// How the exchanges are stepped: "post the step message now" and "poll again
// after a few milliseconds". The Qt adapter uses timers on the GUI thread; the
// tests use a virtual clock, so a time-out of 241 polls runs in microseconds.
class StepScheduler {
public:
    virtual ~StepScheduler() = default;

    // Runs the task from the event loop after everything already pending.
    virtual void post(std::function<void()> task) = 0;
    // Runs the task from the event loop once at least `milliseconds` have passed.
    virtual void postAfter(int milliseconds, std::function<void()> task) = 0;
};

} // namespace lowband
