#include "radio/RadioImage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lowband {
namespace {

TEST(RadioImage, BlockNAddressesBytes8nTo8nPlus7) {
    RadioImage image;
    image[8 * 5 + 3] = 0xAB;
    EXPECT_EQ(image.block(5)[3], 0xAB);
    image.block(127)[7] = 0x42;
    EXPECT_EQ(image[0x3FF], 0x42);
}

TEST(RadioImage, RefusesBlocksAndAddressesOutsideTheImage) {
    RadioImage image;
    EXPECT_THROW(image.block(128), std::out_of_range);
    EXPECT_THROW(image.block(-1), std::out_of_range);
    EXPECT_THROW(image[1024], std::out_of_range);
}

} // namespace
} // namespace lowband
