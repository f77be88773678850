// SPDX-License-Identifier: GPL-3.0-or-later
// The read exchange fed arbitrary replies on the virtual clock: it ends with
// exactly one report, and a failed read leaves the image as it was.
#include "fuzz/FuzzedRadio.h"
#include "link/ReadExchange.h"
#include "support/VirtualClock.h"

#include <cstdlib>

namespace {

class CountingListener : public lowband::ExchangeListener {
public:
    int ends = 0;
    bool succeeded = false;
    void exchangeProgress(const std::string&, int, int) override {}
    void imageTaken() override {}
    void exchangeReleased() override {}
    void exchangeSucceeded() override {
        ++ends;
        succeeded = true;
    }
    void exchangeFailed(const lowband::ExchangeFailure&) override { ++ends; }
    // A read never asks about the band.
    bool acceptOtherBand(int, int) override { std::abort(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lowband::testing::VirtualClock clock;
    lowband::fuzzing::FuzzedRadio radio(clock, data, size);
    radio.bytePeriodUs = 1000;
    lowband::RadioImage image;
    for (std::size_t i = 0; i < lowband::RadioImage::kSize; ++i) {
        image[i] = static_cast<std::uint8_t>(i * 13);
    }
    const lowband::RadioImage before = image;
    CountingListener listener;
    lowband::ReadExchange read(clock, radio, image, listener);
    lowband::SerialOpenError error;
    if (!read.start("/dev/fuzzed", error)) {
        std::abort();
    }
    clock.runUntilIdle();
    if (listener.ends != 1 || listener.succeeded != read.radioWasRead()) {
        std::abort();
    }
    if (!listener.succeeded && !(image == before)) {
        std::abort();
    }
    return 0;
}
