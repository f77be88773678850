// SPDX-License-Identifier: GPL-3.0-or-later
// Test-mode entry, an adjustment and the leaving fed arbitrary replies on the
// virtual clock: every exchange ends with one report, and test mode is left
// exactly once.
#include "fuzz/FuzzedRadio.h"
#include "support/VirtualClock.h"
#include "testmode/TestModeLink.h"

#include <cstdlib>
#include <memory>

namespace {

using lowband::AlignmentExchanges;

// Drives one test-mode session as a chain in which each report starts the next step: entry, set,
// fine adjust, choose, step, finish, leave. The steps are posted to the virtual clock, so one call
// to run it until idle plays the whole session. Counters record the reports, and the fuzzer's
// entry point judges them once the clock is idle.
class Session : public lowband::TestModeListener, public lowband::AlignmentListener {
public:
    Session(lowband::testing::VirtualClock& clock, lowband::SerialControl& serial,
            const lowband::RadioImage& image, int item)
        : clock_(clock), item_(item), link_(clock, serial, image, *this, *this, [] { return 230; }) {}

    lowband::TestModeLink& link() { return link_; }
    int entered = 0, failed = 0, left = 0, finishedItems = 0;

    void testModeEntered() override {
        ++entered;
        next([this] { expectStart(link_.alignment().set(1, "OFF")); });
    }
    // Only counted: nothing is started from here, and the session must still end with the report
    // that test mode was left.
    void testModeFailed(const lowband::ExchangeFailure&) override { ++failed; }
    void testModeLeft() override { ++left; }

    void setDone() override {
        next([this] { expectStart(link_.alignment().fineAdjust(1, "67.0")); });
    }
    void choosingOpened() override {
        next([this] { expectStart(link_.alignment().choose(item_)); });
    }
    void valueShown(int, int) override {
        next([this] { expectStart(link_.alignment().step(+1)); });
    }
    void stepAnswered(int) override {
        next([this] { expectStart(link_.alignment().finish()); });
    }
    void finished(int, std::uint8_t) override {
        ++finishedItems;
        next([this] { link_.leaveTestMode(); });
    }

private:
    // Posting lets the reporting callback return before the next exchange is asked for.
    void next(std::function<void()> action) { clock_.post(std::move(action)); }
    // Each exchange starts only after the one before has ended.
    void expectStart(AlignmentExchanges::Start result) {
        if (result == AlignmentExchanges::Start::HeldBack) {
            std::abort();
        }
        // With no exchange started there is no report to carry the chain on, so the session leaves
        // from here.
        if (result != AlignmentExchanges::Start::Started) {
            link_.leaveTestMode();
        }
    }

    lowband::testing::VirtualClock& clock_;
    int item_;
    lowband::TestModeLink link_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    lowband::testing::VirtualClock clock;
    lowband::fuzzing::FuzzedRadio radio(clock, data + 1, size - 1);
    // At 1 ms a byte, an 8-byte frame answered under header 0x45 gets its 5 bytes 8 + 2 = 10 ms
    // later.
    radio.bytePeriodUs = 1000;
    lowband::RadioImage image; // empty: the test frequencies come from the band's defaults
    // The first input byte picks the item, from 0 to the count less one; the radio gets the rest.
    Session session(clock, radio, image, data[0] % lowband::kAdjustItemCount);
    lowband::SerialOpenError error;
    if (!session.link().start("/dev/fuzzed", error)) {
        std::abort();
    }
    clock.runUntilIdle();
    // Leaving is due exactly once even when entry failed, while the other reports may be absent
    // but not repeated. The port must be closed by then.
    if (session.left != 1 || session.entered > 1 || session.failed > 1 || session.finishedItems > 1 ||
        radio.isOpen()) {
        std::abort();
    }
    return 0;
}
