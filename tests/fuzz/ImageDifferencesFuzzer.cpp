// SPDX-License-Identifier: GPL-3.0-or-later
// The difference list of two arbitrary images (the input's first and second
// 1024 bytes, the rest 0xFF): it lists exactly the bytes of blocks 0..122
// that differ, each once, in address order, with both images' bytes, and an
// image differs from itself nowhere.
#include "link/ImageDifferences.h"
#include "radio/RadioImage.h"
#include "settings/LanguageTexts.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Cuts two images out of the input, asks for their differences and walks the list once, marking
// the addresses it covers. A second pass over the addresses then looks for a difference the list
// left out. Broken expectations abort the process, which is how the fuzzer learns of them.
lowband::RadioImage imageAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    lowband::RadioImage image;
    for (std::size_t i = 0; i < lowband::RadioImage::kSize; ++i) {
        // An input of 1500 bytes gives the second image 476 bytes of its own and fills the other
        // 548.
        image[i] = offset + i < size ? data[offset + i] : 0xFF;
    }
    return image;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lowband::RadioImage first = imageAt(data, size, 0);
    const lowband::RadioImage second = imageAt(data, size, lowband::RadioImage::kSize);
    // Blocks 0 to 122 of 8 bytes make 984 addresses; what lies above is not compared.
    constexpr std::size_t kWritten =
        (lowband::RadioImage::kLastWrittenBlock + 1) * lowband::RadioImage::kBlockSize;

    check(lowband::imageDifferences(first, first).empty());
    const std::vector<lowband::ImageDifference> differences = lowband::imageDifferences(first, second);
    std::vector<bool> covered(kWritten, false);
    // One past the end of the last entry, so entries may touch but neither overlap nor go back.
    std::size_t next = 0;
    const lowband::LanguageTexts texts;
    for (const lowband::ImageDifference& difference : differences) {
        const auto address = static_cast<std::size_t>(difference.address);
        // The sizes and the end are checked first because the loop below indexes both byte lists,
        // both images and the covered flags by them.
        check(address >= next && difference.first.size() == difference.second.size() &&
              !difference.first.empty() && address + difference.first.size() <= kWritten &&
              difference.first != difference.second);
        for (std::size_t i = 0; i < difference.first.size(); ++i) {
            check(difference.first[i] == first[address + i] && difference.second[i] == second[address + i]);
            covered[address + i] = true;
        }
        next = address + difference.first.size();
        check(!lowband::describeDifference(difference, texts).empty());
        const lowband::DifferenceRow row = lowband::differenceRow(difference, texts);
        // The two values as shown must differ too, or a row would report a change the reader
        // cannot see.
        check(!row.field.empty() && row.first != row.second);
    }
    for (std::size_t address = 0; address < kWritten; ++address) {
        check(first[address] == second[address] || covered[address]);
    }
    return 0;
}
