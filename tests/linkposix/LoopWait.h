// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/posix/PosixEventLoop.h"

#include <chrono>
#include <functional>

namespace lowband::testing {

// Long enough for any event on a loaded machine: only a failing test waits it out.
inline constexpr std::chrono::milliseconds kEventGuard{5000};

// Runs the loop until `done` holds, looked at every millisecond, or until
// `guard` has passed; true when it held. A handler that quits the loop ends
// the wait early.
inline bool runLoopUntil(PosixEventLoop& loop, const std::function<bool()>& done,
                         std::chrono::milliseconds guard = kEventGuard) {
    const PosixEventLoop::Clock::time_point deadline = PosixEventLoop::Clock::now() + guard;
    PosixEventLoop::TimerId check = 0;
    std::function<void()> look = [&] {
        check = 0;
        if (done() || PosixEventLoop::Clock::now() >= deadline) {
            loop.quit();
            return;
        }
        check = loop.startTimer(std::chrono::milliseconds(1), look);
    };
    if (!done()) {
        check = loop.startTimer(std::chrono::microseconds(0), look);
        loop.run();
    }
    loop.cancelTimer(check);
    return done();
}

// Runs the loop for `time`, so that whatever would follow an event has had its chance.
inline void runLoopFor(PosixEventLoop& loop, std::chrono::milliseconds time) {
    runLoopUntil(
        loop, [] { return false; }, time);
}

} // namespace lowband::testing
