// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/StepScheduler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace lowband::testing {

// A deterministic event loop on virtual time (microseconds). Tasks run in time
// order, ties in the order they were scheduled. Nothing sleeps.
class VirtualClock : public StepScheduler {
public:
    void post(std::function<void()> task) override { at(nowUs_, std::move(task)); }
    void postAfter(int milliseconds, std::function<void()> task) override {
        at(nowUs_ + static_cast<long long>(milliseconds) * 1000, std::move(task));
    }

    long long nowMicroseconds() const { return nowUs_; }
    void at(long long timeUs, std::function<void()> task) {
        if (timeUs < nowUs_) {
            timeUs = nowUs_;
        }
        queue_.emplace(std::make_pair(timeUs, nextSeq_++), std::move(task));
    }
    bool idle() const { return queue_.empty(); }

    // Runs the earliest task; false when nothing is pending.
    bool runOne() {
        if (queue_.empty()) {
            return false;
        }
        auto it = queue_.begin();
        nowUs_ = it->first.first;
        auto task = std::move(it->second);
        queue_.erase(it);
        task();
        ++tasksRun_;
        return true;
    }

    // Runs until nothing is pending. Throws when more than maxTasks run, so a
    // runaway loop fails the test instead of hanging it.
    void runUntilIdle(long long maxTasks = 5'000'000) {
        const long long start = tasksRun_;
        while (runOne()) {
            if (tasksRun_ - start > maxTasks) {
                throw std::runtime_error("VirtualClock: task limit exceeded");
            }
        }
    }

    // Runs every task due up to and including nowUs + durationUs.
    void runForUs(long long durationUs) {
        const long long end = nowUs_ + durationUs;
        while (!queue_.empty() && queue_.begin()->first.first <= end) {
            runOne();
        }
        nowUs_ = end;
    }

    long long tasksRun() const { return tasksRun_; }

private:
    long long nowUs_ = 0;
    long long nextSeq_ = 0;
    long long tasksRun_ = 0;
    std::map<std::pair<long long, long long>, std::function<void()>> queue_;
};

} // namespace lowband::testing
