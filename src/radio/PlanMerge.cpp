// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/PlanMerge.h"

namespace lowband {

// Decides byte by byte what a plan replaces in a radio's memory: the merge starts from the radio's
// image and takes the plan's byte only where the address test holds.
bool isPlanAddress(std::size_t address) {
    const auto block = static_cast<int>(address / RadioImage::kBlockSize);
    if (block >= channelBlock(1) && block <= RadioImage::kChannelLastBlock) {
        return true;
    }
    if (block >= testChannelBlock(1) && block <= testChannelBlock(RadioImage::kTestChannelCount)) {
        // Counted from the first test block, 34, block 36 belongs to the plan and 35 stays the
        // radio's.
        return (block - RadioImage::kTestChannelFirstBlock) % 2 == 0;
    }
    const std::size_t settings = RadioImage::kSettingsBlock * RadioImage::kBlockSize;
    return (address >= settings && address < settings + 4) || address == RadioImage::kBandCodeAddress;
}

RadioImage mergePlan(const RadioImage& plan, const RadioImage& radio) {
    RadioImage merged = radio;
    for (std::size_t address = 0; address < RadioImage::kSize; ++address) {
        if (isPlanAddress(address)) {
            merged[address] = plan[address];
        }
    }
    return merged;
}

} // namespace lowband
