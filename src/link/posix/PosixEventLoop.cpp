// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix/PosixEventLoop.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>

namespace lowband {

void PosixEventLoop::post(std::function<void()> task) {
    posted_.push_back(std::move(task));
}

PosixEventLoop::TimerId PosixEventLoop::startTimer(std::chrono::microseconds delay, std::function<void()> task) {
    const TimerId id = nextTimer_++;
    timers_.emplace(id, Timer{Clock::now() + delay, std::move(task)});
    return id;
}

void PosixEventLoop::cancelTimer(TimerId timer) {
    timers_.erase(timer);
}

void PosixEventLoop::watch(int descriptor, short events, std::function<void(short revents)> onReady) {
    watches_[descriptor] = Watch{events, std::move(onReady), nextWatch_++};
}

void PosixEventLoop::setWatchedEvents(int descriptor, short events) {
    if (const auto found = watches_.find(descriptor); found != watches_.end()) {
        found->second.events = events;
    }
}

void PosixEventLoop::unwatch(int descriptor) {
    watches_.erase(descriptor);
}

void PosixEventLoop::run() {
    quit_ = false;
    while (!quit_) {
        runReadyWork();
        if (quit_) {
            break;
        }
        if (posted_.empty() && timers_.empty() && watches_.empty()) {
            break; // nothing could ever wake the loop
        }
        // With tasks posted, the descriptors are only looked at before they
        // run; otherwise the wait ends as soon as one is ready or a timer is due.
        waitForDescriptors(posted_.empty());
    }
}

void PosixEventLoop::runReadyWork() {
    // Only the tasks posted before this pass: a task that posts another
    // lets descriptors and timers have their turn first.
    for (std::size_t count = posted_.size(); count > 0 && !quit_; --count) {
        std::function<void()> task = std::move(posted_.front());
        posted_.pop_front();
        task();
    }
    const Clock::time_point now = Clock::now();
    std::vector<TimerId> due;
    for (const auto& [id, timer] : timers_) {
        if (timer.due <= now) {
            due.push_back(id);
        }
    }
    // In the order they fall due; a timer cancelled by an earlier one does not run.
    std::sort(due.begin(), due.end(),
              [this](TimerId a, TimerId b) { return timers_.at(a).due < timers_.at(b).due; });
    for (const TimerId id : due) {
        if (quit_) {
            break;
        }
        const auto found = timers_.find(id);
        if (found == timers_.end()) {
            continue;
        }
        std::function<void()> task = std::move(found->second.task);
        timers_.erase(found);
        task();
    }
}

void PosixEventLoop::waitForDescriptors(bool mayBlock) {
    std::vector<pollfd> polled;
    std::vector<std::uint64_t> serials;
    polled.reserve(watches_.size());
    serials.reserve(watches_.size());
    for (const auto& [descriptor, watch] : watches_) {
        polled.push_back({descriptor, watch.events, 0});
        serials.push_back(watch.serial);
    }
    timespec wait{0, 0};
    const timespec* timeout = &wait;
    if (mayBlock) {
        if (timers_.empty()) {
            timeout = nullptr;
        } else {
            Clock::time_point next = Clock::time_point::max();
            for (const auto& [id, timer] : timers_) {
                next = std::min(next, timer.due);
            }
            const auto left =
                std::max(std::chrono::nanoseconds(0), std::chrono::nanoseconds(next - Clock::now()));
            wait.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
            wait.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
        }
    }
    const int ready = ::ppoll(polled.data(), polled.size(), timeout, nullptr);
    if (ready <= 0) {
        return; // a time-out, or a signal (its pipe is watched like any other)
    }
    for (std::size_t i = 0; i < polled.size(); ++i) {
        const pollfd& entry = polled[i];
        if (entry.revents == 0) {
            continue;
        }
        // A handler may have unwatched this descriptor, or closed it and
        // watched another under its number: what was polled is not that one's.
        const auto found = watches_.find(entry.fd);
        if (found == watches_.end() || found->second.serial != serials[i]) {
            continue;
        }
        const short revents = static_cast<short>(entry.revents & (found->second.events | POLLHUP | POLLERR | POLLNVAL));
        if (revents != 0) {
            // A copy: the handler may replace or remove its own watch.
            const std::function<void(short)> onReady = found->second.onReady;
            onReady(revents);
        }
        if (quit_) {
            return;
        }
    }
}

} // namespace lowband
