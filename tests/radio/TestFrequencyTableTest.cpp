// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/TestFrequencyTable.h"
#include "radio/ValueEncodings.h"
#include "settings/LanguageTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace lowband {
namespace {

// The band item's text is itself the source of the limits: leaveCell gets 35 and 38.9875 by
// reading this string.
constexpr std::string_view kM1 = "M1:35-38.9875 MHz";

bool blockIs(const RadioImage& image, int block, std::uint8_t value) {
    const auto bytes = image.block(block);
    return std::all_of(bytes.begin(), bytes.end(), [&](std::uint8_t b) { return b == value; });
}

TEST(TestFrequencyTable, NoTestFrequencyShowsEmptyAndOkWritesFreeSlots) {
    RadioImage image;
    // Band 4 has no test frequencies, so clearing leaves all slots free.
    clearImage(image, 4);
    image.block(66)[0] = 0x12; // the spare slot is always written FF
    TestFrequencyTable table;
    // A leftover entry from before show, which must be gone afterwards: show replaces the whole
    // table, including rows whose slot is free.
    table.setCell(TestFrequencyTable::kRx, 3, "36.50000");
    table.show(image);
    for (int row = 1; row <= TestFrequencyTable::kRows; ++row) {
        EXPECT_EQ(table.cell(1, row), "");
        EXPECT_EQ(table.cell(2, row), "");
    }
    table.build(image);
    // Block 66 lies past the 16 rows, yet build must set its changed byte back to FF. The odd
    // blocks still hold the zeros from clearImage.
    for (int block = 34; block <= 66; ++block) {
        EXPECT_TRUE(blockIs(image, block, block % 2 == 0 ? 0xFF : 0x00)) << "block " << block;
    }
}

TEST(TestFrequencyTable, ShowsDefaultsAndAFreeReceiveHidesTheTransmit) {
    RadioImage image;
    clearImage(image, 0);
    const FrequencyBcd tx = frequencyToBcd("37.00000");
    // Gives channel 9 a transmit frequency in bytes 4 to 7 while its receive bytes stay FF.
    std::copy(tx.begin(), tx.end(), image.block(testChannelBlock(9)).begin() + 4);
    TestFrequencyTable table;
    table.show(image);
    EXPECT_EQ(table.cell(1, 1), "36.50000");
    EXPECT_EQ(table.cell(2, 5), "38.10000");
    EXPECT_EQ(table.cell(2, 9), "");

    // Emptying only the transmit of channel 2 frees just its half of the slot: block 36 keeps
    // 35.10000 as 00 00 51 03, followed by four FF bytes.
    table.setCell(2, 2, "");
    table.build(image);
    // The hidden transmit is not carried along: a row without a receive is written back wholly
    // free, so the 37.00000 put in above is gone.
    EXPECT_TRUE(blockIs(image, testChannelBlock(9), 0xFF));
    const std::uint8_t expected[8] = {0x00, 0x00, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(image.block(36).begin(), image.block(36).end(), expected));
}

// receive is the text expected in both cells of the row, since the transmit starts out empty and
// is filled from the receive.
struct ReceiveCase {
    const char* typed;
    const char* lowEdge;
    const char* receive;
    bool outOfBand;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const ReceiveCase& c, std::ostream* os) {
    *os << "\"" << c.typed << "\" with low edge \"" << c.lowEdge << "\"";
}

class TestFrequencyReceiveTest : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(TestFrequencyReceiveTest, SnapsReplacesFarValuesAndFillsAnEmptyTransmit) {
    TestFrequencyTable table;
    table.setCell(1, 4, GetParam().typed);
    const std::string lowEdge = GetParam().lowEdge;
    const CellLeaveResult result = table.leaveCell(1, 4, kM1, lowEdge);
    EXPECT_EQ(result.outOfBand, GetParam().outOfBand);
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(table.cell(1, 4), GetParam().receive);
    EXPECT_EQ(table.cell(2, 4), GetParam().receive);
}

// 36.503 is 200 steps of 10 Hz below 36.50500 and 300 above 36.50000, so it goes up. A value
// inside the band ignores the low edge, even one of 150. Outside it, 5 is replaced by whatever low
// edge was passed in, while 40 is kept and only reported as out of band.
INSTANTIATE_TEST_SUITE_P(BandM1, TestFrequencyReceiveTest,
                         ::testing::Values(ReceiveCase{"36.503", "35.00000", "36.50500", false},
                                           ReceiveCase{"36.5", "150.00000", "36.50000", false},
                                           // Before the channel table tested anything.
                                           ReceiveCase{"5", "150.00000", "150.00000", true},
                                           ReceiveCase{"5", "35.00000", "35.00000", true},
                                           ReceiveCase{"40", "35.00000", "40.00000", true}));

TEST(TestFrequencyTable, TheBandTestLeavesTheLowEdgeAlone) {
    TestFrequencyTable table;
    // 40 lies above the upper limit 38.9875, so leaving the cell takes the out-of-band path.
    table.setCell(1, 1, "40");
    const std::string lowEdge(kInitialBandLowEdgeText);
    table.leaveCell(1, 1, kM1, lowEdge);
    EXPECT_EQ(lowEdge, kInitialBandLowEdgeText);
}

TEST(TestFrequencyTable, AFarTransmitValueIsReplacedByTheRowsReceive) {
    TestFrequencyTable table;
    table.setCell(1, 2, "36.50000");
    // The replacement is the row's receive, 36.50000, and not the low edge 35.00000 passed to
    // leaveCell.
    table.setCell(2, 2, "200");
    EXPECT_TRUE(table.leaveCell(2, 2, kM1, "35.00000").outOfBand);
    EXPECT_EQ(table.cell(2, 2), "36.50000");
    // 37.0031 is inside the band and only snapped: 190 steps up to 37.00500 against 310 down to
    // 37.00000.
    table.setCell(2, 2, "37.0031");
    EXPECT_FALSE(table.leaveCell(2, 2, kM1, "35.00000").outOfBand);
    EXPECT_EQ(table.cell(2, 2), "37.00500");
}

TEST(TestFrequencyTable, ClearingAReceiveKeepsTheTransmitUntilItIsLeft) {
    TestFrequencyTable table;
    table.setCell(1, 6, "");
    table.setCell(2, 6, "36.50000");
    // Leaving an empty receive is no error and not out of band. It does not touch the transmit
    // either; that is emptied when its own cell is left and the row has no receive.
    EXPECT_EQ(table.leaveCell(1, 6, kM1, "35.00000"), CellLeaveResult{});
    EXPECT_EQ(table.cell(2, 6), "36.50000");
    table.leaveCell(2, 6, kM1, "35.00000");
    EXPECT_EQ(table.cell(2, 6), "");
}

TEST(TestFrequencyTable, ATextThatIsNoNumberIsReportedAndKept) {
    TestFrequencyTable table;
    // The last row is used on purpose: see the build below.
    table.setCell(1, 16, "3..6");
    const CellLeaveResult result = table.leaveCell(1, 16, kM1, "35.00000");
    EXPECT_NE(englishText(result.error).find("Test channel 16"), std::string::npos)
        << englishText(result.error);
    EXPECT_EQ(table.cell(1, 16), "3..6");
    // A receive that cannot be read must not be copied to the empty transmit.
    EXPECT_EQ(table.cell(2, 16), "");

    RadioImage image;
    clearImage(image, 0);
    const RadioImage before = image;
    // The bad text sits in row 16 and the rows before it are empty. A build that wrote row by row
    // would have freed the default frequencies of channels 1 to 5 before reaching it, so all cells
    // must be encoded before the image is changed.
    EXPECT_THROW(table.build(image), EncodingError);
    EXPECT_EQ(image, before);
}

TEST(TestFrequencyTable, EnterMovesAcrossThenDownAndStaysInTheLastRow) {
    // Positions are column, then row. From the transmit column the next cell is the receive of the
    // row below; in row 16, which has none below, it is the receive of the same row.
    EXPECT_EQ(TestFrequencyTable::enterTarget({1, 3}), (CellPosition{2, 3}));
    EXPECT_EQ(TestFrequencyTable::enterTarget({2, 3}), (CellPosition{1, 4}));
    EXPECT_EQ(TestFrequencyTable::enterTarget({2, 16}), (CellPosition{1, 16}));
    EXPECT_TRUE(TestFrequencyTable::acceptsKey('7'));
    EXPECT_FALSE(TestFrequencyTable::acceptsKey('x'));
}

TEST(TestFrequencyTable, RefusesCellsOutsideTheTable) {
    TestFrequencyTable table;
    // Column 0, row 17 and column 3 each lie one step outside the table of columns 1 to 2 and rows
    // 1 to 16; reading and writing must both refuse.
    EXPECT_THROW(table.cell(0, 1), std::out_of_range);
    EXPECT_THROW(table.cell(1, 17), std::out_of_range);
    EXPECT_THROW(table.setCell(3, 1, "1"), std::out_of_range);
}

} // namespace
} // namespace lowband
