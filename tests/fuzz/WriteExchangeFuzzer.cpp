// SPDX-License-Identifier: GPL-3.0-or-later
// The write exchange fed arbitrary replies on the virtual clock: it ends with
// exactly one report, and no write frame ever addresses a block above 122.
#include "fuzz/CountingListener.h"
#include "fuzz/FuzzedRadio.h"
#include "link/WriteExchange.h"
#include "support/VirtualClock.h"

#include <cstdlib>

namespace {

constexpr std::uint8_t kWriteCommand = 0x57;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lowband::testing::VirtualClock clock;
    lowband::fuzzing::FuzzedRadio radio(clock, data, size);
    radio.bytePeriodUs = 1000;
    lowband::RadioImage image;
    for (std::size_t i = 0; i < lowband::RadioImage::kSize; ++i) {
        image[i] = static_cast<std::uint8_t>(i * 29);
    }
    // Whether a radio of another band is written comes from the input, so both answers are explored.
    lowband::fuzzing::CountingListener listener(size % 2 == 0);
    lowband::WriteExchange write(clock, radio, listener);
    lowband::SerialOpenError error;
    if (!write.start("/dev/fuzzed", image, error)) {
        std::abort();
    }
    clock.runUntilIdle();
    if (listener.ends != 1) {
        std::abort();
    }
    for (const std::vector<std::uint8_t>& frame : radio.frames) {
        // 57 AH AL 08 D0..D7, AH AL = block * 8
        if (frame.size() == 12 && frame[0] == kWriteCommand && frame[3] == 0x08 &&
            ((frame[1] << 8) | frame[2]) > lowband::RadioImage::kLastWrittenBlock * 8) {
            std::abort();
        }
    }
    return 0;
}
