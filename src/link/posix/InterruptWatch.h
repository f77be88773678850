// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/posix/PosixEventLoop.h"

#include <functional>

namespace lowband {

// Ctrl-C (SIGINT), SIGTERM and SIGHUP (a closed terminal) while it lives: the
// signal handler only writes the signal's number to a pipe, and the event loop
// runs onInterrupt with it, once. A signal after that one would cut short the
// cancel it started, so it is ignored from then on; without one, the previous
// handlers come back when the watch goes.
class InterruptWatch {
public:
    InterruptWatch(PosixEventLoop& loop, std::function<void(int signal)> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    void readPipe();

    PosixEventLoop& loop_;
    std::function<void(int signal)> onInterrupt_;
    bool watching_ = false;
    int received_ = 0;
};

} // namespace lowband
