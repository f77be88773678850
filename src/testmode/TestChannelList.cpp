// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/TestChannelList.h"

#include "radio/ValueEncodings.h"

namespace lowband {

// Turns the image's test-channel slots into list lines, passing over slots without a receive
// frequency.
std::vector<std::string> testChannelLines(const RadioImage& image) {
    constexpr int kSlots = 17;
    std::vector<std::string> lines;
    for (int slot = 1; slot <= kSlots; ++slot) {
        // Slot 1 is block 34, slot 17 block 66; receive comes first, transmit last.
        const auto block = image.block(32 + 2 * slot);
        const std::string receive = bcdToFrequencyText(block.first<4>());
        if (receive == kNoFrequencyText) {
            continue;
        }
        // Skipped slots leave gaps in the numbering.
        lines.push_back(std::to_string(slot) + "  Rx:" + receive +
                        "  Tx:" + bcdToFrequencyText(block.last<4>()));
    }
    return lines;
}

} // namespace lowband
