// SPDX-License-Identifier: GPL-3.0-or-later
// The read exchange fed arbitrary replies on the virtual clock: it ends with
// exactly one report, and a failed read leaves the image as it was.
#include "fuzz/CountingListener.h"
#include "fuzz/FuzzedRadio.h"
#include "link/ReadExchange.h"
#include "support/VirtualClock.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lowband::testing::VirtualClock clock;
    lowband::fuzzing::FuzzedRadio radio(clock, data, size);
    radio.bytePeriodUs = 1000;
    lowband::RadioImage image;
    for (std::size_t i = 0; i < lowband::RadioImage::kSize; ++i) {
        image[i] = static_cast<std::uint8_t>(i * 13);
    }
    const lowband::RadioImage before = image;
    lowband::fuzzing::CountingListener listener;
    lowband::ReadExchange read(clock, radio, image, listener);
    lowband::SerialOpenError error;
    if (!read.start("/dev/fuzzed", error)) {
        std::abort();
    }
    clock.runUntilIdle();
    // A read never asks about the band.
    if (listener.ends != 1 || listener.succeeded != read.radioWasRead() || listener.bandQuestions != 0) {
        std::abort();
    }
    if (!listener.succeeded && !(image == before)) {
        std::abort();
    }
    return 0;
}
