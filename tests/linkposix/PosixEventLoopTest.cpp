// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix/PosixEventLoop.h"

#include "LoopWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lowband::testing {
namespace {

using namespace std::chrono_literals;

// A pipe whose read end the loop watches; a byte put in makes it readable.
class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0); }
    ~Pipe() {
        closeReadEnd();
        closeWriteEnd();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return ends_[0]; }
    void put() const { EXPECT_EQ(::write(ends_[1], "x", 1), 1); }
    void closeReadEnd() { closeEnd(ends_[0]); }
    // The reader sees a hang-up.
    void closeWriteEnd() { closeEnd(ends_[1]); }

private:
    static void closeEnd(int& end) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }

    int ends_[2] = {-1, -1};
};

TEST(PosixEventLoop, PostedTasksRunInOrderAndADueTimerBeforeTheTasksTheyPost) {
    PosixEventLoop loop;
    std::vector<std::string> order;
    loop.post([&] {
        order.push_back("first");
        loop.post([&] { order.push_back("posted by first"); });
    });
    loop.post([&] { order.push_back("second"); });
    loop.startTimer(0us, [&] { order.push_back("timer"); });
    loop.run();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "timer", "posted by first"}));
}

TEST(PosixEventLoop, TimersRunInTheOrderTheyFallDueNotTheOrderStarted) {
    PosixEventLoop loop;
    std::vector<int> order;
    loop.startTimer(60ms, [&] { order.push_back(60); });
    loop.startTimer(20ms, [&] { order.push_back(20); });
    loop.startTimer(40ms, [&] { order.push_back(40); });
    loop.run();
    EXPECT_EQ(order, (std::vector<int>{20, 40, 60}));
}

TEST(PosixEventLoop, ACancelledTimerNeverRuns) {
    PosixEventLoop loop;
    bool ran = false;
    const PosixEventLoop::TimerId timer = loop.startTimer(0us, [&] { ran = true; });
    EXPECT_NE(timer, 0u);
    loop.cancelTimer(timer);
    loop.run();
    EXPECT_FALSE(ran);
}

// Both are due when the loop looks, so they fall to the same pass.
TEST(PosixEventLoop, ATimerCancelledByOneDueBeforeItInTheSamePassDoesNotRun) {
    PosixEventLoop loop;
    std::vector<std::string> ran;
    const PosixEventLoop::TimerId later = loop.startTimer(1ms, [&] { ran.push_back("later"); });
    loop.startTimer(0us, [&] {
        ran.push_back("earlier");
        loop.cancelTimer(later);
    });
    std::this_thread::sleep_for(5ms);
    loop.run();
    EXPECT_EQ(ran, std::vector<std::string>{"earlier"});
}

// A task that posts itself again keeps the loop busy for a while; the
// descriptor and the timer that were ready when it began are served within
// its first passes, not after it has stopped.
TEST(PosixEventLoop, ATaskThatKeepsPostingStarvesNeitherAReadyDescriptorNorADueTimer) {
    constexpr int kSpins = 1000;
    PosixEventLoop loop;
    Pipe pipe;
    pipe.put();
    int spins = 0;
    int spinsWhenServed = -1;
    int spinsWhenTimerRan = -1;
    loop.watch(pipe.readEnd(), POLLIN, [&](short) {
        spinsWhenServed = spins;
        loop.unwatch(pipe.readEnd());
    });
    loop.startTimer(0us, [&] { spinsWhenTimerRan = spins; });
    std::function<void()> spin = [&] {
        if (++spins < kSpins) {
            loop.post(spin);
        }
    };
    loop.post(spin);
    loop.run();
    EXPECT_EQ(spins, kSpins);
    EXPECT_GE(spinsWhenServed, 0) << "never served";
    EXPECT_LE(spinsWhenServed, 2);
    EXPECT_GE(spinsWhenTimerRan, 0) << "never ran";
    EXPECT_LE(spinsWhenTimerRan, 2);
}

// The quit is posted, so that the rest of the pass that served the first
// descriptor would still reach the second, were its watch not gone.
TEST(PosixEventLoop, ADescriptorUnwatchedByAnotherHandlerInTheSamePassIsNotServed) {
    PosixEventLoop loop;
    Pipe first;
    Pipe second;
    first.put();
    second.put();
    int calls = 0;
    const auto onReady = [&](short) {
        ++calls;
        loop.unwatch(first.readEnd());
        loop.unwatch(second.readEnd());
        loop.post([&] { loop.quit(); });
    };
    loop.watch(first.readEnd(), POLLIN, onReady);
    loop.watch(second.readEnd(), POLLIN, onReady);
    EXPECT_TRUE(runLoopUntil(loop, [&] { return calls > 0; }));
    runLoopFor(loop, 20ms);
    EXPECT_EQ(calls, 1);
}

// A handler that closes another watched descriptor and watches a new one
// that got the same number: the readiness polled for the old one is not the
// new one's.
TEST(PosixEventLoop, ADescriptorWatchedAnewUnderANumberJustPolledGetsNoStaleReadiness) {
    PosixEventLoop loop;
    Pipe first;
    auto second = std::make_unique<Pipe>();
    std::unique_ptr<Pipe> third;
    first.put();
    second->put();
    const int reusedNumber = second->readEnd();
    ASSERT_LT(first.readEnd(), reusedNumber) << "the first pipe must be served first";
    int thirdCalls = 0;
    loop.watch(first.readEnd(), POLLIN, [&](short) {
        loop.unwatch(first.readEnd());
        loop.unwatch(second->readEnd());
        second.reset();
        third = std::make_unique<Pipe>();
        loop.watch(third->readEnd(), POLLIN, [&](short) { ++thirdCalls; });
        loop.post([&] { loop.quit(); });
    });
    loop.watch(second->readEnd(), POLLIN, [&](short) { ADD_FAILURE() << "the unwatched pipe was served"; });
    EXPECT_TRUE(runLoopUntil(loop, [&] { return third != nullptr; }));
    ASSERT_EQ(third->readEnd(), reusedNumber) << "the new pipe did not take the closed one's number";
    runLoopFor(loop, 20ms);
    EXPECT_EQ(thirdCalls, 0) << "the new pipe holds nothing to read";
    loop.unwatch(third->readEnd());
}

TEST(PosixEventLoop, WatchingADescriptorAgainReplacesItsHandler) {
    PosixEventLoop loop;
    Pipe pipe;
    pipe.put();
    int replacedCalls = 0;
    int calls = 0;
    loop.watch(pipe.readEnd(), POLLIN, [&](short) { ++replacedCalls; });
    loop.watch(pipe.readEnd(), POLLIN, [&](short) {
        ++calls;
        loop.unwatch(pipe.readEnd());
    });
    EXPECT_TRUE(runLoopUntil(loop, [&] { return calls > 0; }));
    EXPECT_EQ(replacedCalls, 0);
    EXPECT_EQ(calls, 1);
}

// What the serial control relies on while it holds reads: a paused line still
// tells of a far end that hangs up.
TEST(PosixEventLoop, APausedWatchHearsAHangUpButNotWhatWaitsToBeRead) {
    PosixEventLoop loop;
    Pipe pipe;
    pipe.put();
    std::vector<short> calls;
    loop.watch(pipe.readEnd(), POLLIN, [&](short revents) {
        calls.push_back(revents);
        loop.unwatch(pipe.readEnd());
    });
    loop.setWatchedEvents(pipe.readEnd(), 0);
    runLoopFor(loop, 20ms);
    EXPECT_TRUE(calls.empty());
    pipe.closeWriteEnd();
    ASSERT_TRUE(runLoopUntil(loop, [&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<short>{POLLHUP});
}

TEST(PosixEventLoop, AResumedWatchIsServedWhatWaited) {
    PosixEventLoop loop;
    Pipe pipe;
    pipe.put();
    std::vector<short> calls;
    loop.watch(pipe.readEnd(), POLLIN, [&](short revents) {
        calls.push_back(revents);
        loop.unwatch(pipe.readEnd());
    });
    loop.setWatchedEvents(pipe.readEnd(), 0);
    runLoopFor(loop, 20ms);
    loop.setWatchedEvents(pipe.readEnd(), POLLIN);
    ASSERT_TRUE(runLoopUntil(loop, [&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<short>{POLLIN});
}

// The rest of the pass waits for the next run; nothing is dropped.
TEST(PosixEventLoop, QuitStopsBeforeTheNextTaskAndTheNextRunGoesOnWithIt) {
    PosixEventLoop loop;
    std::vector<std::string> order;
    loop.post([&] {
        order.push_back("quits");
        loop.quit();
    });
    loop.post([&] { order.push_back("next"); });
    loop.run();
    EXPECT_EQ(order, std::vector<std::string>{"quits"});
    loop.run();
    EXPECT_EQ(order, (std::vector<std::string>{"quits", "next"}));
}

TEST(PosixEventLoop, QuitFromAHandlerEndsTheRunThoughTheWatchStays) {
    PosixEventLoop loop;
    Pipe pipe;
    pipe.put();
    int calls = 0;
    loop.watch(pipe.readEnd(), POLLIN, [&](short) {
        ++calls;
        loop.quit();
    });
    loop.run();
    EXPECT_EQ(calls, 1);
    loop.unwatch(pipe.readEnd());
}

// Without a guard of the loop's own: a timer would keep it running. The alarm
// ends a loop that never returns.
TEST(PosixEventLoop, RunReturnsOnceNothingIsLeftThatCouldRun) {
    PosixEventLoop loop;
    loop.run();
    Pipe pipe;
    bool unwatched = false;
    loop.watch(pipe.readEnd(), POLLIN, [](short) { ADD_FAILURE() << "nothing was written"; });
    loop.startTimer(10ms, [&] {
        loop.unwatch(pipe.readEnd());
        unwatched = true;
    });
    ::alarm(30);
    loop.run();
    ::alarm(0);
    EXPECT_TRUE(unwatched);
}

} // namespace
} // namespace lowband::testing
