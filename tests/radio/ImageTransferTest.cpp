// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ImageTransfer.h"
#include "radio/Bands.h"
#include "radio/ValueEncodings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace lowband {
namespace {

using Bytes8 = std::array<std::uint8_t, 8>;

// Shows hand-made radio images on a screen, builds screens back into images, and holds both
// directions against exact cell texts and bytes. Channel c lies in blocks 2c and 2c + 1: first its
// receive and transmit frequencies, then its two tones and a flags byte. Numbers are BCD with the
// lowest byte first, so 00 00 65 03 reads 03650000, which is 36.50000. A build must keep the bytes
// the screen does not stand for, which a patterned image makes visible, and a refused build must
// change nothing.
void putBlock(RadioImage& image, int block, const Bytes8& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.block(block).begin());
}

Bytes8 blockOf(const RadioImage& image, int block) {
    Bytes8 bytes{};
    std::copy(image.block(block).begin(), image.block(block).end(), bytes.begin());
    return bytes;
}

// Channels are empty (FF) unless put; the rest is a pattern a screen never shows.
RadioImage patternImage() {
    RadioImage image;
    // As 7 is odd, 256 addresses in a row get 256 different bytes, so a block swapped with its
    // neighbour shows up. The cast wraps: address 37 gives 262, stored as 6.
    for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
        image[a] = static_cast<std::uint8_t>(a * 7 + 3);
    }
    // These are the records of channels 1 to 16, two blocks each. An FF receive frequency marks a
    // channel as empty, so the pattern must not remain here.
    for (int block = 2; block <= 33; ++block) {
        putBlock(image, block, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    }
    return image;
}

std::vector<std::string> Row(const ScreenModel& screen, int row) {
    std::vector<std::string> cells;
    for (int column = 1; column < ChannelTable::kColumns; ++column) {
        cells.push_back(screen.table.cell(column, row));
    }
    return cells;
}

void setRow(ScreenModel& screen, int row, const std::vector<std::string>& cells) {
    for (int column = 1; column < ChannelTable::kColumns; ++column) {
        screen.table.setCell(column, row, cells[static_cast<std::size_t>(column - 1)]);
    }
}

using Cells = std::vector<std::string>;
const Cells kEmptyRow = {"", "", "", "", "", ""};

TEST(ImageShown, PutsEachChannelRecordIntoItsRow) {
    RadioImage image = patternImage();
    putBlock(image, 2, {0x00, 0x00, 0x65, 0x03, 0x00, 0x00, 0x65, 0x03});
    // The tone words are 0670 for 67.0 and 8023 for D023N. In the flags FA, bit 0 is clear, which
    // is YES in column 5, and bit 1 is set, which is NO in column 6.
    putBlock(image, 3, {0x70, 0x06, 0x23, 0x80, 0xFA, 0x01, 0x01, 0xFF});
    // Channel 2: no transmit frequency, 150 MHz receive, inverted code.
    putBlock(image, 4, {0x00, 0x00, 0x00, 0x15, 0xFF, 0xFF, 0xFF, 0xFF});
    putBlock(image, 5, {0xFF, 0xFF, 0x54, 0xC7, 0xF9, 0x01, 0x01, 0xFF});
    // Channel 5: receive FF but everything else set: the row stays empty.
    putBlock(image, 10, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x65, 0x03});
    putBlock(image, 11, {0x70, 0x06, 0x70, 0x06, 0xF8, 0x01, 0x01, 0xFF});
    // Channel 16: non-decimal digits stay visible; a word no choice shows.
    putBlock(image, 32, {0x00, 0x00, 0xA5, 0x03, 0x00, 0x00, 0x65, 0x03});
    putBlock(image, 33, {0x00, 0x00, 0xFF, 0xFF, 0xFB, 0x01, 0x01, 0xFF});

    ScreenModel screen;
    // Old text that the row can lose only if showing an empty channel clears it.
    setRow(screen, 5, {"1", "2", "3", "4", "5", "6"});
    showImage(image, screen);

    EXPECT_EQ(Row(screen, 1), (Cells{"36.50000", "36.50000", "67.0", "D023N", "YES", "NO"}));
    EXPECT_EQ(Row(screen, 2), (Cells{"150.00000", "", "OFF", "D754I", "NO", "YES"}));
    EXPECT_EQ(Row(screen, 5), kEmptyRow);
    EXPECT_EQ(Row(screen, 16), (Cells{"3A.50000", "36.50000", "0.0", "OFF", "NO", "NO"}));
    EXPECT_EQ(Row(screen, 3), kEmptyRow);
    EXPECT_EQ(screen.table.cell(0, 16), "16");
}

TEST(ImageShown, TheHighestProgrammedChannelDecidesWideOrNarrow) {
    RadioImage image = patternImage();
    putBlock(image, 6, {0x00, 0x00, 0x65, 0x03, 0xFF, 0xFF, 0xFF, 0xFF});
    putBlock(image, 7, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x01, 0xFF}); // channel 3 narrow
    putBlock(image, 14, {0x00, 0x00, 0x65, 0x03, 0xFF, 0xFF, 0xFF, 0xFF});
    putBlock(image, 15, {0xFF, 0xFF, 0xFF, 0xFF, 0xFB, 0x01, 0x01, 0xFF}); // channel 7 wide
    ScreenModel screen;
    // Starts at narrow, so the 0 expected below has to come from channel 7, which outranks the
    // narrow channel 3.
    screen.settings.bandwidth = 1;
    showImage(image, screen);
    EXPECT_EQ(screen.settings.bandwidth, 0);

    // The screen has one bandwidth for all channels, so the build writes it into each record and
    // channel 3 turns from FF to FB.
    buildImage(screen, image);
    EXPECT_EQ(image.block(7)[4], 0xFB);
    EXPECT_EQ(image.block(15)[4], 0xFB);
}

// Byte 0 of the block holds two switches, where a set bit selects the first item and a clear bit
// the second: bit 0 for the beep, bit 1 for battery save. So 02 gives beep 1 and battery save 0.
// Bytes 1 to 3 are squelch, monitor and time-out.
struct SettingsCase {
    Bytes8 settingsBlock;
    std::uint8_t bandCode;
    FunctionSettings expected;
    int expectedBand;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << "settings";
    for (int i = 0; i < 4; ++i) {
        *os << ' ' << std::hex << std::uppercase
            << static_cast<int>(c.settingsBlock[static_cast<std::size_t>(i)]);
    }
    *os << std::dec << ", band code " << static_cast<int>(c.bandCode);
}

class ShowSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ShowSettingsTest, SelectsListedItemsAndLeavesTheOthers) {
    // With all channels empty no record decides the bandwidth, so it keeps the default that the
    // expected settings carry.
    RadioImage image = patternImage();
    putBlock(image, RadioImage::kSettingsBlock, GetParam().settingsBlock);
    image.block(RadioImage::kBandBlock)[2] = GetParam().bandCode;
    ScreenModel screen;
    // Band 1 is in force beforehand, so that a code without a band can be seen to leave both
    // indexes alone.
    screen.selectBand(1);
    screen.savedBandIndex = 1;
    showImage(image, screen);
    EXPECT_EQ(screen.settings, GetParam().expected);
    EXPECT_EQ(screen.bandIndex, GetParam().expectedBand);
    EXPECT_EQ(screen.savedBandIndex, GetParam().expectedBand);
    EXPECT_EQ(screen.bandText, bandAt(GetParam().expectedBand).itemText);
}

// The arguments are positions in the lists, not values: 10 for the time-out is its 300s item. The
// bandwidth stays at its default.
FunctionSettings Settings(int tot, int beep, int squelch, int monitor, int batterySave) {
    FunctionSettings settings;
    settings.timeOut = tot;
    settings.beep = beep;
    settings.squelch = squelch;
    settings.monitor = monitor;
    settings.batterySave = batterySave;
    return settings;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ShowSettingsTest,
    ::testing::Values(
        // Time-out 0x0A is "300s", 0x06 "180s"; byte 0 = 1: beep first item, battery save second.
        SettingsCase{{0x01, 0x09, 0x00, 0x0A, 0, 0, 0, 0}, 0xF6, Settings(10, 0, 9, 0, 1), 2},
        SettingsCase{{0x02, 0x00, 0x03, 0x06, 0, 0, 0, 0}, 0xF0, Settings(6, 1, 0, 3, 0), 5},
        SettingsCase{{0x00, 0x02, 0x01, 0x00, 0, 0, 0, 0}, 0xF4, Settings(0, 1, 2, 1, 1), 0},
        // Out of every list, band code F1 and an unknown code: nothing changes.
        SettingsCase{{0x04, 0x0A, 0x04, 0x0B, 0, 0, 0, 0}, 0xF1, FunctionSettings{}, 1},
        SettingsCase{{0x10, 0x1A, 0x10, 0x11, 0, 0, 0, 0}, 0x00, FunctionSettings{}, 1},
        // The hexadecimal text read as decimal: time-out 0x10 selects item 10.
        SettingsCase{{0x03, 0x04, 0x03, 0x10, 0, 0, 0, 0}, 0xF4, Settings(10, 0, 4, 3, 0), 0}));

TEST(ImageBuilt, RewritesTheScreenBackedBlocksAndKeepsEveryOtherByte) {
    const RadioImage before = patternImage();
    RadioImage image = before;
    ScreenModel screen;
    setRow(screen, 1, {"36.50000", "36.50500", "67.0", "D023N", "YES", "NO"});
    setRow(screen, 4, {"35.00000", "", "OFF", "D754I", "NO", "YES"});
    screen.settings = Settings(10, 1, 9, 2, 0);
    screen.selectBand(3);
    buildImage(screen, image);

    const Bytes8 ff = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes8 emptyToneBlock = {0xFF, 0xFF, 0xFF, 0xFF, 0xFB, 0x01, 0x01, 0xFF};
    // Each block starts out expected as it was, so those without a branch below, such as 34 to 65,
    // have to come back unchanged.
    for (int block = 0; block < static_cast<int>(RadioImage::kBlockCount); ++block) {
        Bytes8 expected = blockOf(before, block);
        if (block < 2 || (block >= 66 && block <= 79)) {
            expected = ff;
        } else if (block == 2) {
            expected = {0x00, 0x00, 0x65, 0x03, 0x00, 0x05, 0x65, 0x03};
        } else if (block == 3) {
            expected = {0x70, 0x06, 0x23, 0x80, 0xFA, 0x01, 0x01, 0xFF};
        } else if (block == 8) {
            expected = {0x00, 0x00, 0x50, 0x03, 0xFF, 0xFF, 0xFF, 0xFF};
        } else if (block == 9) {
            expected = {0xFF, 0xFF, 0x54, 0xC7, 0xF9, 0x01, 0x01, 0xFF};
        } else if (block <= 33) {
            // This branch has to follow those of channels 1 and 4, which lie in the same range.
            // The second block of an empty channel is not all FF: bytes 4 to 6 are FB 01 01.
            expected = block % 2 == 0 ? ff : emptyToneBlock;
        } else if (block == 80) {
            // Blocks 80 and 81 get the numbers 0 to 15 in BCD, hence 10 right after 09.
            expected = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
        } else if (block == 81) {
            expected = {0x08, 0x09, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
        } else if (block == RadioImage::kSettingsBlock) {
            // Four bytes are replaced and bytes 4 to 7 keep the pattern, unlike the band block,
            // which is rewritten whole.
            expected[0] = 0x02;
            expected[1] = 9;
            expected[2] = 2;
            expected[3] = 10;
        } else if (block == RadioImage::kBandBlock) {
            expected = {0x00, 0x00, 0xF7, 'L', 'B', '4', '7', 'V'};
        }
        EXPECT_EQ(blockOf(image, block), expected) << "block " << block;
    }
}

TEST(ImageBuilt, NarrowMakesEveryChannelsFlagsNarrow) {
    RadioImage image;
    ScreenModel screen;
    setRow(screen, 2, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    screen.settings.bandwidth = 1;
    buildImage(screen, image);
    // Narrow is bit 2 set on top of a wide channel's flags: FB with 04 added is FF.
    EXPECT_EQ(image.block(5)[4], 0xFF);
    EXPECT_EQ(image.block(3)[4], 0xFF); // empty channel 1
}

TEST(ImageBuilt, AChannelWithoutReceiveFrequencyIsStoredEmpty) {
    RadioImage image = patternImage();
    putBlock(image, 10, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x65, 0x03});
    putBlock(image, 11, {0x70, 0x06, 0x70, 0x06, 0xF8, 0x01, 0x01, 0xFF});
    ScreenModel screen;
    // Without a receive frequency the row stays empty, so the record's transmit frequency, tones
    // and flags are lost in showing and the build writes the empty form.
    showImage(image, screen);
    buildImage(screen, image);
    EXPECT_EQ(blockOf(image, 10), (Bytes8{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(blockOf(image, 11), (Bytes8{0xFF, 0xFF, 0xFF, 0xFF, 0xFB, 0x01, 0x01, 0xFF}));
}

TEST(ImageBuilt, ShowThenBuildGivesBackWhatBuildProduced) {
    ScreenModel screen;
    // 3A.50000 and 0.0 are what showing makes of unusual bytes. The build has to encode them too,
    // or an image holding such bytes could be shown but not built again.
    const Cells rows[] = {{"36.50000", "36.50500", "67.0", "D023N", "YES", "NO"},
                          {"38.98750", "", "250.3", "D754I", "NO", "YES"},
                          {"150.00000", "35.00000", "OFF", "OFF", "YES", "YES"},
                          {"3A.50000", "36.50000", "0.0", "100.0", "NO", "NO"}};
    setRow(screen, 1, rows[0]);
    setRow(screen, 7, rows[1]);
    setRow(screen, 12, rows[2]);
    setRow(screen, 16, rows[3]);
    screen.settings = Settings(3, 1, 7, 2, 1);
    screen.settings.bandwidth = 1;
    screen.selectBand(4);
    RadioImage built = patternImage();
    buildImage(screen, built);

    ScreenModel shown;
    showImage(built, shown);
    EXPECT_EQ(Row(shown, 7), rows[1]);
    EXPECT_EQ(shown.settings, screen.settings);
    EXPECT_EQ(shown.bandIndex, 4);
    // Starting from the built image makes the bytes outside the screen equal already, so a
    // difference would be something the screen lost.
    RadioImage rebuilt = built;
    buildImage(shown, rebuilt);
    EXPECT_EQ(rebuilt, built);
}

struct BadCellCase {
    int column;
    const char* text;
    const char* named;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const BadCellCase& c, std::ostream* os) {
    *os << "column " << c.column << " \"" << c.text << "\"";
}

class ImageBuildRefusalTest : public ::testing::TestWithParam<BadCellCase> {};

TEST_P(ImageBuildRefusalTest, NamesTheCellAndLeavesTheImageUnchanged) {
    ScreenModel screen;
    setRow(screen, 1, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    // Channel 1 is valid and comes before the bad channel 9, so a build that wrote each record
    // straight into the image would have changed it before failing.
    setRow(screen, 9, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    screen.table.setCell(GetParam().column, 9, GetParam().text);
    const RadioImage before = patternImage();
    RadioImage image = before;
    try {
        buildImage(screen, image);
        FAIL() << "built from " << GetParam().text;
    } catch (const EncodingError& error) {
        EXPECT_NE(std::string(error.what()).find(std::string("Channel 9 ") + GetParam().named),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(image, before);
}

// 36.5 is a number but lacks the full five decimals that the build wants. An empty tone is refused
// in a programmed channel, whereas an empty transmit cell is valid.
INSTANTIATE_TEST_SUITE_P(Cells, ImageBuildRefusalTest,
                         ::testing::Values(BadCellCase{1, "36.5", "receive frequency"},
                                           BadCellCase{1, ".", "receive frequency"},
                                           BadCellCase{2, "36..50000", "transmit frequency"},
                                           BadCellCase{3, "", "receive tone"},
                                           BadCellCase{4, "D023X", "transmit tone"}));

TEST(ImageBuilt, RefusesAScreenWithNoBandSelected) {
    ScreenModel screen;
    screen.bandIndex = ScreenModel::kNoBand;
    RadioImage image;
    EXPECT_THROW(buildImage(screen, image), EncodingError);
    EXPECT_EQ(image, RadioImage());
}

// A transmit frequency alone makes no channel, just as in showing and building, so such a table
// still counts as empty.
TEST(CheckTableEmpty, LooksAtTheReceiveColumnOnly) {
    ScreenModel screen;
    EXPECT_TRUE(checkTableEmpty(screen));
    screen.table.setCell(ChannelTable::kTx, 3, "36.50000");
    EXPECT_TRUE(checkTableEmpty(screen));
    screen.table.setCell(ChannelTable::kRx, 16, "36.50000");
    EXPECT_FALSE(checkTableEmpty(screen));

    // Test frequencies alone leave it empty.
    RadioImage image;
    clearImage(image, 0);
    buildImage(ScreenModel{}, image);
    ScreenModel shown;
    showImage(image, shown);
    EXPECT_TRUE(checkTableEmpty(shown));
}

} // namespace
} // namespace lowband
