// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt/InterruptWatch.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lowband {

namespace {

int pipeEnds[2] = {-1, -1};
struct sigaction previous {};

void interrupted(int) {
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt) : onInterrupt_(std::move(onInterrupt)) {
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return; // no pipe: Ctrl-C ends the program as it always does
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InterruptWatch::readPipe);
    struct sigaction action {};
    action.sa_handler = interrupted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previous);
}

InterruptWatch::~InterruptWatch() {
    if (notifier_) {
        ::sigaction(SIGINT, &previous, nullptr);
    }
}

void InterruptWatch::readPipe() {
    char bytes[16];
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (onInterrupt_) {
        onInterrupt_();
    }
}

} // namespace lowband
