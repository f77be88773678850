// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ChannelTableEditor.h"
#include "radio/Bands.h"
#include "radio/ImageTransfer.h"
#include "radio/ValueEncodings.h"
#include "settings/LanguageTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lowband {
namespace {

using Cells = std::vector<std::string>;
// Drives the channel table editor as a user would, by selecting cells, putting text into them and
// leaving them, and checks what becomes of the row. The receive cell rules its row: with a
// frequency in it the other cells are filled in, without one they are emptied. Band changes go
// through the same editor and are followed into the screen and the radio image. Keys, list choices
// and the moves of Enter are checked on static functions, without a screen.
const Cells kEmptyRow = {"", "", "", "", "", ""};

// The editor works on the very screen and low edge text it is given, and the tests read its
// results from both. It has to stay declared after them, since members are built in order of
// declaration. The band at the start is M1, from 35 MHz.
class ChannelTableEditorTest : public ::testing::Test {
protected:
    Cells row(int r) const {
        Cells cells;
        for (int column = 1; column < ChannelTable::kColumns; ++column) {
            cells.push_back(screen.table.cell(column, r));
        }
        return cells;
    }
    // Writes past the editor, so nothing is snapped, completed or refused. `cells` needs all six
    // entries, because the index is not checked.
    void setRow(int r, const Cells& cells) {
        for (int column = 1; column < ChannelTable::kColumns; ++column) {
            screen.table.setCell(column, r, cells[static_cast<std::size_t>(column - 1)]);
        }
    }
    // Selects the cell, types `text` into it (replacing what it held) and moves to `next`.
    CellLeaveResult typeAndLeave(CellPosition cell, const std::string& text, CellPosition next) {
        // Selecting has to come before the new text: it is the editor's last look at the old one,
        // which a refused tone gets back. The result of leaving the previous cell is dropped here.
        editor.select(cell.column, cell.row);
        screen.table.setCell(cell.column, cell.row, text);
        return editor.select(next.column, next.row);
    }

    ScreenModel screen;
    std::string lowEdge{kInitialBandLowEdgeText};
    ChannelTableEditor editor{screen, lowEdge};
};

TEST_F(ChannelTableEditorTest, TypingInBandThenEnterSnapsAndCompletesTheRow) {
    editor.select(1, 1);
    screen.table.setCell(1, 1, "36.503");
    // 36.503 is 2 kHz from 36.505 and 3 kHz from 36.500, so it goes up. An empty CellLeaveResult
    // means neither a notice nor an error.
    const CellLeaveResult result = editor.pressEnter();
    EXPECT_EQ(result, CellLeaveResult{});
    EXPECT_EQ(row(1), (Cells{"36.50500", "36.50500", "OFF", "OFF", "NO", "NO"}));
    EXPECT_EQ(editor.current(), (CellPosition{2, 1}));
    EXPECT_EQ(lowEdge, "35.00000");
}

struct OutOfBandCase {
    const char* typed;
    const char* receive;
    const char* transmit;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const OutOfBandCase& c, std::ostream* os) {
    *os << "\"" << c.typed << "\"";
}

class ReceiveOutOfBandTest : public ChannelTableEditorTest,
                             public ::testing::WithParamInterface<OutOfBandCase> {};

// An out-of-band receive value is not copied into the empty transmit cell, which gets the low edge
// instead: 50 gives 50.00000 and 35.00000. With 5 or 150 the receive cell falls back to the low
// edge too. Both raise the notice, which is not an error.
TEST_P(ReceiveOutOfBandTest, ShowsTheNoticeAndReplacesOnlyFarValues) {
    const CellLeaveResult result = typeAndLeave({1, 2}, GetParam().typed, {1, 3});
    EXPECT_TRUE(result.outOfBand);
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(row(2), (Cells{GetParam().receive, GetParam().transmit, "OFF", "OFF", "NO", "NO"}));
}

INSTANTIATE_TEST_SUITE_P(BandM1, ReceiveOutOfBandTest,
                         ::testing::Values(OutOfBandCase{"50", "50.00000", "35.00000"},
                                           OutOfBandCase{"150", "35.00000", "35.00000"},
                                           OutOfBandCase{"5", "35.00000", "35.00000"},
                                           OutOfBandCase{"39.0031", "39.00500", "35.00000"},
                                           OutOfBandCase{"100.00001", "35.00000", "35.00000"}));

TEST_F(ChannelTableEditorTest, ReceiveOutOfBandKeepsATransmitCellThatIsSet) {
    setRow(4, {"36.50000", "37.00000", "OFF", "OFF", "NO", "NO"});
    EXPECT_TRUE(typeAndLeave({1, 4}, "60", {2, 4}).outOfBand);
    EXPECT_EQ(row(4), (Cells{"60.00000", "37.00000", "OFF", "OFF", "NO", "NO"}));
}

struct TransmitCase {
    const char* typed;
    const char* transmit;
    bool outOfBand;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const TransmitCase& c, std::ostream* os) {
    *os << "\"" << c.typed << "\"";
}

class TransmitCellTest : public ChannelTableEditorTest, public ::testing::WithParamInterface<TransmitCase> {};

TEST_P(TransmitCellTest, SnapsAndReplacesFarValuesByTheLowEdge) {
    // The row needs a receive frequency first; without one the typed transmit text would be
    // emptied instead of checked.
    setRow(3, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    const CellLeaveResult result = typeAndLeave({2, 3}, GetParam().typed, {3, 3});
    EXPECT_EQ(result.outOfBand, GetParam().outOfBand);
    EXPECT_EQ(row(3), (Cells{"36.50000", GetParam().transmit, "OFF", "OFF", "NO", "NO"}));
}

// 38.9876 is reported as out of band although it snaps to 38.98750, the upper limit in M1's own
// text. That value is no multiple of 5 kHz, so snapping to that step alone could not give it.
INSTANTIATE_TEST_SUITE_P(BandM1, TransmitCellTest,
                         ::testing::Values(TransmitCase{"36.503", "36.50500", false},
                                           TransmitCase{"38.9876", "38.98750", true},
                                           TransmitCase{"50", "50.00000", true},
                                           TransmitCase{"150", "35.00000", true},
                                           // Emptied: the channel has no transmit frequency.
                                           TransmitCase{"", "", false}));

TEST_F(ChannelTableEditorTest, EmptyingTheReceiveCellEmptiesTheRow) {
    setRow(5, {"36.50000", "37.00000", "67.0", "D023N", "YES", "YES"});
    EXPECT_EQ(typeAndLeave({1, 5}, "", {2, 5}), CellLeaveResult{});
    EXPECT_EQ(row(5), kEmptyRow);
}

TEST_F(ChannelTableEditorTest, CellsOfAnEmptyRowStayEmpty) {
    // In column 2 a 1 would be far out of band, but the missing receive frequency decides first
    // and the text is dropped.
    for (int column = 2; column <= 6; ++column) {
        typeAndLeave({column, 6}, "1", {1, 7});
        EXPECT_EQ(row(6), kEmptyRow) << "column " << column;
    }
    // Entering and leaving a tone cell of an empty row.
    editor.select(3, 8);
    editor.select(3, 9);
    EXPECT_EQ(row(8), kEmptyRow);
}

TEST_F(ChannelTableEditorTest, ATypedToneThatIsNoChoiceGetsThePreviousTextBack) {
    setRow(2, {"36.50000", "36.50000", "67.0", "OFF", "NO", "NO"});
    // 12.3 is no tone, so leaving brings back the 67.0 that stood there on selection. A refused
    // frequency, by contrast, stays in its cell as typed.
    typeAndLeave({3, 2}, "12.3", {4, 2});
    EXPECT_EQ(screen.table.cell(3, 2), "67.0");
    typeAndLeave({4, 2}, "D023N", {5, 2});
    EXPECT_EQ(screen.table.cell(4, 2), "D023N");
}

struct BadNumberCase {
    int column;
    const char* typed;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const BadNumberCase& c, std::ostream* os) {
    *os << "column " << c.column << " \"" << c.typed << "\"";
}

class NoNumberTest : public ChannelTableEditorTest, public ::testing::WithParamInterface<BadNumberCase> {};

// These texts hold nothing but digits and points, so the key filter lets them through and leaving
// the cell is what refuses them. A refused receive text does not complete its row.
TEST_P(NoNumberTest, IsRefusedWithAMessageAndTheSelectionMoves) {
    // Without a receive frequency the bad transmit text would be emptied and no error reported.
    if (GetParam().column == 2) {
        setRow(1, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    }
    const CellLeaveResult result = typeAndLeave({GetParam().column, 1}, GetParam().typed, {1, 2});
    EXPECT_FALSE(result.outOfBand);
    const std::string error = englishText(result.error);
    EXPECT_NE(error.find("Channel 1"), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("\"") + GetParam().typed + "\""), std::string::npos) << error;
    EXPECT_EQ(screen.table.cell(GetParam().column, 1), GetParam().typed);
    EXPECT_EQ(editor.current(), (CellPosition{1, 2}));
    if (GetParam().column == 1) {
        EXPECT_EQ(row(1), (Cells{GetParam().typed, "", "", "", "", ""}));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, NoNumberTest,
                         ::testing::Values(BadNumberCase{1, "."}, BadNumberCase{1, "36..5"},
                                           BadNumberCase{1, "3.6.5"}, BadNumberCase{2, "."},
                                           BadNumberCase{2, "1.2.3"}));

// Signs, exponents and the decimal comma are stopped at the keyboard, but not a wrong arrangement
// of points. The other columns take letters, which tone codes and YES or NO need.
TEST(ChannelTableEditorKeys, FrequencyColumnsLetThroughDigitsPointBackspaceAndEnterOnly) {
    for (int column : {1, 2}) {
        for (char key : {'0', '5', '9', '.', ChannelTableEditor::kBackspace, ChannelTableEditor::kEnter}) {
            EXPECT_TRUE(ChannelTableEditor::acceptsKey(column, key)) << column << " " << int(key);
        }
        for (char key : {'a', 'A', ',', '-', ' ', '\t', 'e', '+'}) {
            EXPECT_FALSE(ChannelTableEditor::acceptsKey(column, key)) << column << " " << key;
        }
    }
    for (int column = 3; column <= 6; ++column) {
        EXPECT_TRUE(ChannelTableEditor::acceptsKey(column, 'x'));
    }
}

// An empty `choice` and nullopt differ: the empty text is itself accepted, while nullopt means
// that the column's list has no such entry.
struct ListChoiceCase {
    int column;
    const char* typed;
    std::optional<std::string> choice;
};

TEST(ChannelTableEditorLists, ATypedTextStandsForTheChoiceItNamesOrForNone) {
    // Decimals may be short or long, so 67 and 67.00 both name 67.0, but an exponent is refused.
    // Letter case does not matter, and y and n stand for the whole words. Each column is held
    // against its own list: YES is no tone, and 67.0 is no answer in column 6.
    const ListChoiceCase cases[] = {
        {3, "67", "67.0"},
        {3, "67.00", "67.0"},
        {4, "250.3", "250.3"},
        {3, "off", "OFF"},
        {4, "d754i", "D754I"},
        {3, "D023n", "D023N"},
        {3, "", ""},
        {3, "66.6", std::nullopt},
        {3, "67e0", std::nullopt},
        {4, "D999N", std::nullopt},
        {3, "YES", std::nullopt},
        {5, "y", "YES"},
        {6, "n", "NO"},
        {5, "Yes", "YES"},
        {6, "x", std::nullopt},
        {5, "yess", std::nullopt},
        {6, "67.0", std::nullopt},
    };
    for (const ListChoiceCase& c : cases) {
        EXPECT_EQ(ChannelTableEditor::listChoice(c.column, c.typed), c.choice) << c.column << " " << c.typed;
    }
    EXPECT_FALSE(ChannelTableEditor::isListColumn(ChannelTable::kTx));
    EXPECT_TRUE(ChannelTableEditor::isListColumn(ChannelTable::kRxTone));
    EXPECT_TRUE(ChannelTableEditor::isListColumn(ChannelTable::kShift));
}

TEST(ChannelTableEditorLists, ATextThatIsNoChoiceIsTheCellErrorOfItsColumn) {
    const LanguageTexts texts;
    EXPECT_EQ(texts.text(ChannelTableEditor::notAChoice(ChannelTable::kTxTone, 4, "12")),
              "Channel 4 transmit tone: \"12\" is not a tone.");
    EXPECT_EQ(texts.text(ChannelTableEditor::notAChoice(ChannelTable::kBusy, 16, "maybe")),
              "Channel 16 busy lock: \"maybe\" is neither YES nor NO.");
}

TEST(ChannelTableEditorMoves, EnterGoesToTheNextColumnThenTheNextRow) {
    // Column 6 wraps to column 1 of the next row. Row 16 has no next row, so {6, 16} goes to {1,
    // 16} instead of leaving the table.
    const std::pair<CellPosition, CellPosition> moves[] = {{{1, 1}, {2, 1}},   {{2, 9}, {3, 9}},
                                                           {{5, 3}, {6, 3}},   {{6, 3}, {1, 4}},
                                                           {{6, 15}, {1, 16}}, {{6, 16}, {1, 16}}};
    for (const auto& [from, to] : moves) {
        EXPECT_EQ(ChannelTableEditor::enterTarget(from), to) << from.column << "," << from.row;
    }
}

TEST_F(ChannelTableEditorTest, EnterInAnEmptyRowsOptionCellEmptiesItAndMovesOn) {
    editor.select(6, 3);
    screen.table.setCell(6, 3, "YES");
    editor.pressEnter();
    EXPECT_EQ(screen.table.cell(6, 3), "");
    EXPECT_EQ(editor.current(), (CellPosition{1, 4}));
}

TEST_F(ChannelTableEditorTest, EnterInTheLastCellStaysInTheLastRow) {
    setRow(16, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    editor.select(6, 16);
    editor.pressEnter();
    EXPECT_EQ(editor.current(), (CellPosition{1, 16}));
    EXPECT_EQ(row(16), (Cells{"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}));
}

TEST_F(ChannelTableEditorTest, CommittingTheCurrentCellChecksItAndKeepsTheSelection) {
    editor.select(1, 7);
    screen.table.setCell(1, 7, "36.5");
    // Without this call the 36.5 would stay as typed until the selection moved; it completes the
    // whole row just as leaving does.
    EXPECT_EQ(editor.commitCurrentCell(), CellLeaveResult{});
    EXPECT_EQ(row(7), (Cells{"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}));
    EXPECT_EQ(editor.current(), (CellPosition{1, 7}));
}

TEST_F(ChannelTableEditorTest, CompleteRowsCompletesUnleftRowsAndLeavesCompleteOnes) {
    setRow(1, {"50.00000", "35.00000", "OFF", "OFF", "NO", "NO"}); // out of band, as from a file
    setRow(2, {"36.5", "", "", "", "", ""});
    setRow(3, {"36.50000", "37", "OFF", "OFF", "NO", "NO"});
    // Row 1 is complete and stays, with no notice for its out-of-band 50. Row 2 gets its missing
    // cells, and in row 3 the 37 is written out as 37.00000.
    const CellLeaveResult result = editor.completeRows();
    EXPECT_EQ(result, CellLeaveResult{});
    EXPECT_EQ(row(1), (Cells{"50.00000", "35.00000", "OFF", "OFF", "NO", "NO"}));
    EXPECT_EQ(row(2), (Cells{"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}));
    EXPECT_EQ(row(3), (Cells{"36.50000", "37.00000", "OFF", "OFF", "NO", "NO"}));
    RadioImage image;
    // buildImage refuses a short text such as 36.5, so this depends on completeRows having written
    // the frequencies out in full.
    EXPECT_NO_THROW(buildImage(screen, image));
}

TEST_F(ChannelTableEditorTest, CompleteRowsStopsAtATextThatIsNoNumber) {
    setRow(4, {"..", "", "", "", "", ""});
    const CellLeaveResult result = editor.completeRows();
    EXPECT_NE(englishText(result.error).find("Channel 4"), std::string::npos) << englishText(result.error);
}

// The frequencies stand in order from test channel 1, and channels past the end of the list are
// expected empty. Bands count from 0, so 2 is M3.
struct BandChangeCase {
    int newBand;
    std::vector<const char*> testFrequencies;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const BandChangeCase& c, std::ostream* os) {
    *os << "to band " << c.newBand;
}

class BandChangeTest : public ChannelTableEditorTest, public ::testing::WithParamInterface<BandChangeCase> {};

TEST_P(BandChangeTest, ConfirmedClearsTheTableSettingsAndImageForTheNewBand) {
    setRow(1, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    screen.settings.timeOut = 2;
    screen.settings.bandwidth = 1;
    RadioImage image;
    image[0x3F5] = 0x5A; // alignment values survive
    // The flag true means the change is confirmed: the screen is cleared, both band indexes move
    // together and the new band's test frequencies go into the image.
    editor.changeBand(GetParam().newBand, true, image);

    EXPECT_TRUE(checkTableEmpty(screen));
    EXPECT_EQ(screen.settings, FunctionSettings{});
    EXPECT_EQ(screen.bandIndex, GetParam().newBand);
    EXPECT_EQ(screen.savedBandIndex, GetParam().newBand);
    EXPECT_EQ(screen.bandText, bandAt(GetParam().newBand).itemText);
    EXPECT_EQ(image[0x3F5], 0x5A);
    const auto& frequencies = GetParam().testFrequencies;
    for (int testChannel = 1; testChannel <= 16; ++testChannel) {
        // The first four bytes of the block are the frequency in BCD, and an unused channel
        // decodes to an empty text. For band 2, channels 1 to 5 are held against the list and 6 to
        // 16 against the empty text.
        const auto block = image.block(testChannelBlock(testChannel));
        const std::string shown = bcdToCellText(std::span<const std::uint8_t, 4>(block.data(), 4));
        const std::string expected = testChannel <= static_cast<int>(frequencies.size())
                                         ? frequencies[static_cast<std::size_t>(testChannel - 1)]
                                         : "";
        EXPECT_EQ(shown, expected) << "test channel " << testChannel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, BandChangeTest,
    ::testing::Values(BandChangeCase{2, {"45.50000", "43.10000", "46.90000", "42.10000", "46.10000"}},
                      BandChangeCase{4, {}}, BandChangeCase{5, {}}));

TEST_F(ChannelTableEditorTest, RefusedBandChangeSelectsTheBandInForceAndChangesNothing) {
    RadioImage image;
    image.block(RadioImage::kBandBlock)[2] = bandCode(2); // read from a radio on M3
    image[0x120] = 0x42;
    showImage(image, screen);
    // Has to follow showImage, which fills the table from the image and would overwrite this row.
    setRow(1, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    screen.settings.squelch = 8;
    const RadioImage before = image;

    screen.selectBand(1); // the user picked M2
    // Copied after the pick, with just the band selected back, so the comparison also covers the
    // row and the squelch set above.
    ScreenModel expected = screen;
    expected.selectBand(2);
    editor.changeBand(1, false, image);
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(screen.bandText, "M3:43-46.9875 MHz");
    EXPECT_EQ(image, before);
}

TEST_F(ChannelTableEditorTest, ALaterTableUsesTheBandOfTheConfirmedChange) {
    RadioImage image;
    editor.changeBand(4, true, image);
    // 27 lies below M1 but inside the new band, which starts at 25. The 5 further down falls back
    // to 25.00000; a low edge left from before the change would give 35.00000.
    EXPECT_TRUE(typeAndLeave({1, 1}, "27", {2, 1}).error.empty());
    EXPECT_EQ(row(1), (Cells{"27.00000", "27.00000", "OFF", "OFF", "NO", "NO"}));
    EXPECT_EQ(lowEdge, "25.00000");
    EXPECT_TRUE(typeAndLeave({1, 2}, "5", {2, 2}).outOfBand);
    EXPECT_EQ(screen.table.cell(1, 2), "25.00000");
}

} // namespace
} // namespace lowband
