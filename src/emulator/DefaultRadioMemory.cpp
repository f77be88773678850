// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/DefaultRadioMemory.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lowband {
namespace {

constexpr std::uint32_t kNoFrequency = 0xFFFFFFFF;
constexpr std::uint16_t kNoTone = 0xFFFF;

// A frequency in 10 Hz units as four bytes of packed BCD, least significant pair first.
void putFrequency(RadioImage& memory, std::size_t address, std::uint32_t tensOfHz) {
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint32_t pair =
            tensOfHz == kNoFrequency ? 0xFF : (tensOfHz % 100 / 10) << 4 | tensOfHz % 10;
        memory[address + i] = static_cast<std::uint8_t>(pair);
        tensOfHz = tensOfHz == kNoFrequency ? tensOfHz : tensOfHz / 100;
    }
}

void putWord(RadioImage& memory, std::size_t address, std::uint16_t word) {
    memory[address] = static_cast<std::uint8_t>(word & 0xFF);
    memory[address + 1] = static_cast<std::uint8_t>(word >> 8);
}

struct Channel {
    std::uint32_t receive;  // 10 Hz units
    std::uint32_t transmit; // 10 Hz units
    std::uint16_t receiveTone;
    std::uint16_t transmitTone;
    std::uint8_t flags; // 0xF8 + 4 narrow + 2 shift off + 1 busy off
};

// Channels 1..6; 7..16 are empty. Tones: CTCSS as BCD tenths of a hertz,
// DCS as 8 (normal) or C (inverted) and three octal digits.
constexpr std::array<Channel, 6> kChannels = {{
    {3650000, 3650000, kNoTone, kNoTone, 0xFB},
    {3510000, 3510000, 0x0670, 0x0670, 0xFB},
    {3898750, 3898750, 0x8023, 0x8023, 0xFA},
    {3700000, 3750000, 0x1000, 0x2503, 0xF9},
    {3562500, kNoFrequency, 0xC754, kNoTone, 0xFB},
    {3810000, 3810000, kNoTone, 0x1318, 0xFB},
}};

// Band M1's test frequencies, receive = transmit, in test channels 1..5.
constexpr std::array<std::uint32_t, 5> kTestFrequencies = {3650000, 3510000, 3890000, 3710000, 3810000};

// Alignment values at 0x3F0..0x3FF: battery alarm, squelch tightest and open,
// RF power, tone and DCS deviation (wide), spare, frequency trim, tone and DCS
// deviation (narrow), then bytes the radio keeps for itself.
constexpr std::array<std::uint8_t, 16> kAlignment = {0x28, 0x90, 0xA0, 0x80, 0x70, 0x60, 0x80, 0x64,
                                                     0x68, 0x58, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

constexpr std::uint8_t kBandCodeM1 = 0xF4;

} // namespace

RadioImage defaultRadioMemory() {
    RadioImage memory;
    memory.bytes().fill(0xFF);

    for (int n = 1; n <= RadioImage::kChannelCount; ++n) {
        const std::size_t address = static_cast<std::size_t>(channelBlock(n)) * RadioImage::kBlockSize;
        const bool programmed = n <= static_cast<int>(kChannels.size());
        const Channel channel = programmed ? kChannels[static_cast<std::size_t>(n - 1)]
                                           : Channel{kNoFrequency, kNoFrequency, kNoTone, kNoTone, 0xFB};
        putFrequency(memory, address, channel.receive);
        putFrequency(memory, address + 4, channel.transmit);
        putWord(memory, address + 8, channel.receiveTone);
        putWord(memory, address + 10, channel.transmitTone);
        memory[address + 12] = channel.flags;
        memory[address + 13] = 0x01;
        memory[address + 14] = 0x01;
        memory[address + 15] = 0xFF;
    }

    // Test channels in the even blocks 34..64 (free: FF), zero in the odd ones; block 66 stays free.
    for (int k = 1; k <= RadioImage::kTestChannelCount; ++k) {
        const std::size_t address = static_cast<std::size_t>(testChannelBlock(k)) * RadioImage::kBlockSize;
        const auto odd = memory.block(testChannelBlock(k) + 1);
        std::fill(odd.begin(), odd.end(), 0x00);
        if (k <= static_cast<int>(kTestFrequencies.size())) {
            putFrequency(memory, address, kTestFrequencies[static_cast<std::size_t>(k - 1)]);
            putFrequency(memory, address + 4, kTestFrequencies[static_cast<std::size_t>(k - 1)]);
        }
    }

    // Channel numbers 0..15 as packed BCD.
    for (std::size_t i = 0; i < 16; ++i) {
        memory[static_cast<std::size_t>(RadioImage::kChannelNumberBlock) * RadioImage::kBlockSize + i] =
            static_cast<std::uint8_t>((i / 10) << 4 | i % 10);
    }

    // Settings: beep and battery save on, squelch 5, monitor 0, time-out off.
    const auto settings = memory.block(RadioImage::kSettingsBlock);
    std::copy_n(std::array<std::uint8_t, 4>{0x03, 0x05, 0x00, 0x00}.begin(), 4, settings.begin());

    const auto band = memory.block(RadioImage::kBandBlock);
    band[0] = 0x00;
    band[1] = 0x00;
    band[2] = kBandCodeM1;
    std::copy(kModelTag.begin(), kModelTag.end(), band.begin() + 3);

    std::copy(kAlignment.begin(), kAlignment.end(), memory.bytes().begin() + RadioImage::kAlignmentAddress);
    return memory;
}

} // namespace lowband
