// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/UnitBytes.h"

#include <algorithm>
#include <random>

namespace lowband {
namespace {

// Decides which addresses belong to a single unit and fills them with bytes drawn from its number.
// giveUnit walks the whole memory and asks ownByte about each address, while setAlignment replaces
// just the alignment area and so has to come after giveUnit to last.
constexpr std::size_t kBlockSize = RadioImage::kBlockSize;
constexpr std::size_t kHeadEnd = 2 * kBlockSize; // blocks 0-1
constexpr std::size_t kChannelsStart = RadioImage::kChannelFirstBlock * kBlockSize;
constexpr std::size_t kChannelsEnd = (RadioImage::kChannelLastBlock + 1) * kBlockSize;
constexpr std::size_t kChannelRecordSize = 2 * kBlockSize;
constexpr std::size_t kChannelTailStart = 13; // the last three bytes of a record
constexpr std::size_t kFillerStart = RadioImage::kFillerFirstBlock * kBlockSize;       // 0x218
constexpr std::size_t kFillerEnd = (RadioImage::kChannelNumberBlock + 2) * kBlockSize; // 0x290

} // namespace

bool UnitBytes::ownByte(std::size_t address) {
    // Offsets 13 to 15 of each 16-byte record count. The lower bound is tested first because the
    // unsigned subtraction would wrap below kChannelsStart.
    const bool channelTail = address >= kChannelsStart && address < kChannelsEnd &&
                             (address - kChannelsStart) % kChannelRecordSize >= kChannelTailStart;
    return address < kHeadEnd || channelTail || (address >= kFillerStart && address < kFillerEnd) ||
           (address >= RadioImage::kAlignmentAddress && address < RadioImage::kSize);
}

void UnitBytes::giveUnit(RadioImage& memory, std::uint32_t unit) {
    std::mt19937 random(unit);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t address = 0; address < RadioImage::kSize; ++address) {
        // A number is drawn only for own addresses, so widening ownByte changes the bytes every
        // unit gets from there on.
        if (ownByte(address)) {
            memory[address] = static_cast<std::uint8_t>(byte(random));
        }
    }
}

void UnitBytes::setAlignment(RadioImage& memory, const Alignment& alignment) {
    std::copy(alignment.begin(), alignment.end(), memory.bytes().begin() + RadioImage::kAlignmentAddress);
}

} // namespace lowband
