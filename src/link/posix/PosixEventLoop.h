// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace lowband {

// A single-threaded event loop on poll(2) for the terminal tool: tasks posted
// to run next, one-shot timers and descriptors watched for reading or writing.
// Everything runs on the thread that calls run(), never from inside a call
// that posts, starts or watches.
class PosixEventLoop {
public:
    using Clock = std::chrono::steady_clock;
    using TimerId = std::uint64_t;

    // Runs the task after everything already posted.
    void post(std::function<void()> task);
    // Runs the task once `delay` has passed; 0 after it has run or been cancelled.
    TimerId startTimer(std::chrono::microseconds delay, std::function<void()> task);
    void cancelTimer(TimerId timer);

    // Calls onReady with poll's revents whenever the descriptor is ready for
    // `events` (POLLIN, POLLOUT); a hang-up or error is reported even with no
    // events asked for. One watch per descriptor: watching again replaces it.
    void watch(int descriptor, short events, std::function<void(short revents)> onReady);
    // What the watch waits for from now on; 0 pauses it.
    void setWatchedEvents(int descriptor, short events);
    void unwatch(int descriptor);

    // Runs until quit(), or until nothing is left that could ever run.
    void run();
    void quit() { quit_ = true; }

private:
    struct Watch {
        short events = 0;
        std::function<void(short revents)> onReady;
        std::uint64_t serial = 0; // tells a watch made anew under the same number from the old one
    };
    struct Timer {
        Clock::time_point due;
        std::function<void()> task;
    };

    // Runs the posted tasks and the timers that are due.
    void runReadyWork();
    // Waits for a descriptor until the next timer at most, and serves it.
    void waitForDescriptors(bool mayBlock);

    std::deque<std::function<void()>> posted_;
    std::map<TimerId, Timer> timers_;
    std::map<int, Watch> watches_;
    TimerId nextTimer_ = 1;
    std::uint64_t nextWatch_ = 1;
    bool quit_ = false;
};

} // namespace lowband
