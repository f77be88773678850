// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/RadioImage.h"

#include "radio/Bands.h"
#include "radio/ValueEncodings.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lowband {
namespace {

using TestFrequencies = std::array<std::string_view, 5>;

// Supplies the default test frequencies and puts an image into its starting state for a band. The
// outer index is the band index, so the order of the rows matters. defaultTestFrequencies returns
// a view of one row, or an empty span past the last row, and clearImage encodes that row into the
// test-channel slots. Block access goes through checkedBlockOffset.
constexpr std::array<TestFrequencies, 4> kDefaultTestFrequencies = {{
    {"36.50000", "35.10000", "38.90000", "37.10000", "38.10000"},
    {"41.50000", "39.10000", "42.90000", "40.10000", "41.10000"},
    {"45.50000", "43.10000", "46.90000", "42.10000", "46.10000"},
    {"42.50000", "46.90000", "35.10000", "37.10000", "45.10000"},
}};

} // namespace

std::size_t RadioImage::checkedBlockOffset(int n) {
    // The test runs on the signed value, since a negative n cast to size_t would become a huge
    // offset.
    if (n < 0 || n >= static_cast<int>(kBlockCount)) {
        throw std::out_of_range("image block " + std::to_string(n) + " is outside 0..127");
    }
    return static_cast<std::size_t>(n) * kBlockSize;
}

std::span<const std::string_view> defaultTestFrequencies(int bandIndex) {
    // The size check below covers only the upper end, so a negative index has to be stopped here.
    bandAt(bandIndex);
    if (bandIndex >= static_cast<int>(kDefaultTestFrequencies.size())) {
        return {};
    }
    return kDefaultTestFrequencies[static_cast<std::size_t>(bandIndex)];
}

void clearImage(RadioImage& image, int bandIndex) {
    // Looked up before the first write, so an index that throws leaves the image as it was.
    const auto frequencies = defaultTestFrequencies(bandIndex);
    auto& bytes = image.bytes();
    // The end is (125 + 1) * 8 = 1008 = 0x3F0, exactly where the alignment values begin.
    std::fill(bytes.begin(), bytes.begin() + (RadioImage::kClearedLastBlock + 1) * RadioImage::kBlockSize,
              0x00);
    // Must follow the zero fill. Slot 17 gives block 34 + 2 * 16 = 66, and the odd blocks between
    // stay zero.
    for (int slot = 1; slot <= RadioImage::kTestChannelCount + 1; ++slot) {
        const auto block = image.block(testChannelBlock(slot));
        std::fill(block.begin(), block.end(), 0xFF);
    }
    int testChannel = 1;
    for (const std::string_view frequency : frequencies) {
        const FrequencyBcd bcd = frequencyToBcd(frequency);
        const auto block = image.block(testChannelBlock(testChannel++));
        std::copy(bcd.begin(), bcd.end(), block.begin());
        std::copy(bcd.begin(), bcd.end(), block.begin() + 4);
    }
}

} // namespace lowband
