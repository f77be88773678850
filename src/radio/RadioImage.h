// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lowband {

// The radio's programmable memory: 1024 bytes at radio addresses 0x000..0x3FF,
// addressed as 128 blocks of 8 bytes (block n = addresses 8n..8n+7). Every
// multi-byte value in it is stored least significant byte first.
class RadioImage {
public:
    static constexpr std::size_t kSize = 1024;
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kBlockCount = kSize / kBlockSize;

    // Map of the ranges, by block.
    static constexpr int kChannelFirstBlock = 2; // 16 ChannelRecords, channel n at 16n
    static constexpr int kChannelLastBlock = 33;
    static constexpr int kTestChannelFirstBlock = 34; // TestChannel k in block 34 + 2(k-1)
    static constexpr int kTestChannelSpareBlock = 66; // the 17th slot
    static constexpr int kChannelNumberBlock = 80;    // blocks 80-81
    static constexpr int kSettingsBlock = 120;
    static constexpr int kBandBlock = 122;
    static constexpr int kLastWrittenBlock = 122;    // the write exchange sends blocks 0..122
    static constexpr int kAlignmentFirstBlock = 126; // 0x3F0..0x3FF, never written to the radio
    static constexpr std::size_t kBandCodeAddress = 0x3D2;
    static constexpr std::size_t kAlignmentAddress = 0x3F0;
    static constexpr int kFillerFirstBlock = 67; // 67-79: FF whenever built from the screen
    static constexpr int kFillerLastBlock = 79;
    static constexpr int kClearedLastBlock = 125; // ClearImage zeroes blocks 0..125
    static constexpr int kTestChannelCount = 16;  // test channels shown; slot 17 is block 66
    static constexpr int kChannelCount = 16;

    RadioImage() { bytes_.fill(0); }

    std::uint8_t& operator[](std::size_t address) { return bytes_.at(address); }
    std::uint8_t operator[](std::size_t address) const { return bytes_.at(address); }

    std::span<std::uint8_t, kBlockSize> block(int n) {
        return std::span<std::uint8_t, kBlockSize>(bytes_.data() + checkedBlockOffset(n), kBlockSize);
    }
    std::span<const std::uint8_t, kBlockSize> block(int n) const {
        return std::span<const std::uint8_t, kBlockSize>(bytes_.data() + checkedBlockOffset(n), kBlockSize);
    }

    std::array<std::uint8_t, kSize>& bytes() { return bytes_; }
    const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }

    bool operator==(const RadioImage&) const = default;

private:
    static std::size_t checkedBlockOffset(int n);

    std::array<std::uint8_t, kSize> bytes_;
};

// Five ASCII characters naming the radio model, bytes 3..7 of block 122.
inline constexpr std::string_view kModelTag = "LB47V";

// The radio's alignment values, addresses 0x3F0..0x3FF.
inline std::span<const std::uint8_t, 16> alignmentBytes(const RadioImage& image) {
    return std::span<const std::uint8_t, 16>(image.bytes().data() + RadioImage::kAlignmentAddress, 16);
}

// First block of channel n (1..16) and of test channel k (1..16, 17 = the spare slot).
constexpr int channelBlock(int channel) {
    return 2 * channel;
}
constexpr int testChannelBlock(int testChannel) {
    return RadioImage::kTestChannelFirstBlock + 2 * (testChannel - 1);
}

// The five default test frequencies of band 0..3 (M1..M4), receive = transmit;
// bands 4 and 5 have none (empty span).
std::span<const std::string_view> defaultTestFrequencies(int bandIndex);

// A fresh start for band 0..5: blocks 0..125 zero, the 17 test-channel slots
// (even blocks 34..66) FF, then the band's default test frequencies in test
// channels 1..5. Blocks 126 and 127 (alignment values) are not touched.
void clearImage(RadioImage& image, int bandIndex);

} // namespace lowband
