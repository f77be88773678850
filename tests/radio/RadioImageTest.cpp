// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/RadioImage.h"
#include "radio/ValueEncodings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace lowband {
namespace {

TEST(RadioImage, BlockNAddressesBytes8nTo8nPlus7) {
    RadioImage image;
    // Address 43 lies in block 43 / 8 = 5 at offset 43 % 8 = 3.
    image[8 * 5 + 3] = 0xAB;
    EXPECT_EQ(image.block(5)[3], 0xAB);
    // A block is a writable view of the image, not a copy: this write must land at 127 * 8 + 7 =
    // 1023, the last byte.
    image.block(127)[7] = 0x42;
    EXPECT_EQ(image[0x3FF], 0x42);
}

TEST(RadioImage, RefusesBlocksAndAddressesOutsideTheImage) {
    RadioImage image;
    // The image has 128 blocks of 8 bytes, so block 128 and address 1024 are the first ones past
    // the end.
    EXPECT_THROW(image.block(128), std::out_of_range);
    EXPECT_THROW(image.block(-1), std::out_of_range);
    EXPECT_THROW(image[1024], std::out_of_range);
}

bool blockIs(const RadioImage& image, int block, std::uint8_t value) {
    const auto bytes = image.block(block);
    return std::all_of(bytes.begin(), bytes.end(), [&](std::uint8_t b) { return b == value; });
}

// An image as a radio might hand it over: no byte zero or FF.
RadioImage readFromARadio() {
    RadioImage image;
    for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
        // a % 0xEE runs from 0 to 0xED, so the bytes run from 0x11 to 0xFE. Clearing writes 0x00
        // and 0xFF as its fill values, and a byte it missed can therefore not pass for a cleared
        // one.
        image[a] = static_cast<std::uint8_t>(0x11 + a % 0xEE);
    }
    return image;
}

// The frequencies belong to test channels 1, 2, 3 and so on in list order; slots past the end of
// the list are expected to be free.
struct ClearCase {
    int band;
    std::vector<const char*> testFrequencies;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << "band " << c.band;
}

class ClearImageTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearImageTest, ZeroesBlocks0To125FreesTheSlotsAndWritesTheBandsTestFrequencies) {
    const RadioImage before = readFromARadio();
    RadioImage image = before;
    clearImage(image, GetParam().band);

    const auto& frequencies = GetParam().testFrequencies;
    for (int block = 0; block < static_cast<int>(RadioImage::kBlockCount); ++block) {
        // Blocks 34, 36 and so on up to 66 are slots; the odd blocks between them belong to no
        // slot and must become zero.
        const bool testSlot = block >= 34 && block <= 66 && block % 2 == 0;
        // Block 34 gives channel 1 and block 36 channel 2. For blocks outside the slots the number
        // means nothing, so testSlot has to be tested before it is used.
        const int testChannel = (block - 34) / 2 + 1;
        // Blocks 126 and 127 are compared with the copy taken before clearing, because they must
        // keep the radio's own bytes.
        if (block >= 126) {
            EXPECT_TRUE(
                std::equal(image.block(block).begin(), image.block(block).end(), before.block(block).begin()))
                << "alignment block " << block << " changed";
        } else if (testSlot && testChannel <= static_cast<int>(frequencies.size())) {
            const FrequencyBcd bcd = frequencyToBcd(frequencies[static_cast<std::size_t>(testChannel - 1)]);
            for (std::size_t i = 0; i < 8; ++i) {
                // i % 4 walks the same four BCD bytes twice: receive in bytes 0 to 3 and transmit
                // in bytes 4 to 7 hold the same frequency.
                EXPECT_EQ(image.block(block)[i], bcd[i % 4])
                    << "test channel " << testChannel << " byte " << i;
            }
        } else {
            EXPECT_TRUE(blockIs(image, block, testSlot ? 0xFF : 0x00)) << "block " << block;
        }
    }
}

// Bands 4 and 5 have no test frequencies, so every slot from 34 to 66 is expected to hold FF.
INSTANTIATE_TEST_SUITE_P(
    EveryBand, ClearImageTest,
    ::testing::Values(ClearCase{0, {"36.50000", "35.10000", "38.90000", "37.10000", "38.10000"}},
                      ClearCase{1, {"41.50000", "39.10000", "42.90000", "40.10000", "41.10000"}},
                      ClearCase{2, {"45.50000", "43.10000", "46.90000", "42.10000", "46.10000"}},
                      ClearCase{3, {"42.50000", "46.90000", "35.10000", "37.10000", "45.10000"}},
                      ClearCase{4, {}}, ClearCase{5, {}}));

TEST(ClearImage, WritesM1DefaultsAsTheirBcdBytes) {
    RadioImage image;
    clearImage(image, 0);
    // Literal bytes, because the test above takes its expected values from frequencyToBcd and
    // would not notice an error shared with clearImage.
    const std::uint8_t expected[8] = {0x00, 0x00, 0x65, 0x03, 0x00, 0x00, 0x65, 0x03};
    EXPECT_TRUE(std::equal(image.block(34).begin(), image.block(34).end(), expected));
}

TEST(ClearImage, RefusesABandIndexOutsideTheList) {
    RadioImage image = readFromARadio();
    const RadioImage before = image;
    EXPECT_THROW(clearImage(image, 6), std::out_of_range);
    EXPECT_THROW(clearImage(image, -1), std::out_of_range);
    // A refused band must leave the image untouched, so the index has to be checked before the
    // first write.
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace lowband
