// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix/InterruptWatch.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace lowband {

namespace {

constexpr int kWatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};

int pipeEnds[2] = {-1, -1};
struct sigaction previous[std::size(kWatchedSignals)]{};

void interrupted(int signal) {
    const char byte = static_cast<char>(signal);
    // Nothing else is safe in a signal handler; a full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

InterruptWatch::InterruptWatch(PosixEventLoop& loop, std::function<void(int signal)> onInterrupt)
    : loop_(loop), onInterrupt_(std::move(onInterrupt)) {
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return; // no pipe: the signals end the program as they always do
    }
    loop_.watch(pipeEnds[0], POLLIN, [this](short) { readPipe(); });
    watching_ = true;
    struct sigaction action {};
    action.sa_handler = interrupted;
    // One handler at a time, so that the pipe holds the signals in the order they were taken.
    sigemptyset(&action.sa_mask);
    for (const int signal : kWatchedSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i) {
        ::sigaction(kWatchedSignals[i], &action, &previous[i]);
    }
}

InterruptWatch::~InterruptWatch() {
    if (!watching_) {
        return;
    }
    loop_.unwatch(pipeEnds[0]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i) {
        ::sigaction(kWatchedSignals[i], received_ != 0 ? &ignore : &previous[i], nullptr);
    }
}

void InterruptWatch::readPipe() {
    char bytes[16];
    ssize_t got = 0;
    int first = 0;
    while ((got = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        first = first != 0 ? first : bytes[0];
    }
    if (first == 0 || received_ != 0) {
        return;
    }
    received_ = first;
    if (onInterrupt_) {
        onInterrupt_(first);
    }
}

} // namespace lowband
