#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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
    static constexpr int kChannelFirstBlock = 2;     // 16 ChannelRecords, channel n at 16n
    static constexpr int kChannelLastBlock = 33;
    static constexpr int kTestChannelFirstBlock = 34; // TestChannel k in block 34 + 2(k-1)
    static constexpr int kTestChannelSpareBlock = 66; // the 17th slot
    static constexpr int kChannelNumberBlock = 80;    // blocks 80-81
    static constexpr int kSettingsBlock = 120;
    static constexpr int kBandBlock = 122;
    static constexpr int kLastWrittenBlock = 122;     // the write exchange sends blocks 0..122
    static constexpr int kAlignmentFirstBlock = 126;  // 0x3F0..0x3FF, never written to the radio
    static constexpr std::size_t kBandCodeAddress = 0x3D2;
    static constexpr std::size_t kAlignmentAddress = 0x3F0;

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

} // namespace lowband
