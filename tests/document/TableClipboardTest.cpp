// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentFixture.h"

#include "document/TableClipboard.h"

namespace lowband {
namespace {

using testing::ChannelRow;
using testing::DocumentFixture;
using testing::setChannelRow;

// Copies ranges of the channel table to tab-separated text and pastes such text back through the
// document. TableClipboard does the text side: it turns cells into lines, and lines into a list of
// CellWrite with target positions. The document then applies that list with the same checks as
// typing, records it as one undo step and reports the cells it refused. The fixture fills the
// header row and channels 2 and 3, which the tests copy, overwrite or clear.
const ChannelRow kEmptyRow = {"", "", "", "", "", ""};

class TableClipboardTest : public DocumentFixture {
protected:
    void SetUp() override {
        for (int column = 0; column < ChannelTable::kColumns; ++column) {
            // Whole-row copies begin with the header line, so row 0 needs its texts before a test
            // runs.
            table().setCell(column, 0,
                            std::array{"CH", "RX (MHz)", "TX (MHz)", "RX tone", "TX tone", "Busy lock",
                                       "Beat shift"}[static_cast<std::size_t>(column)]);
        }
        // These rows are written into the table directly and leave no undo step, which is why a
        // later test can expect a single step after one paste.
        setChannelRow(table(), 2, {"36.50000", "36.60000", "67.0", "D023N", "YES", "NO"});
        setChannelRow(table(), 3, {"37.00000", "37.00000", "OFF", "OFF", "NO", "YES"});
    }

    CellWriteReport paste(const std::string& text, CellPosition anchor) {
        return document.writeCells(EditKind::Paste, TableClipboard::paste(text, anchor));
    }
};

TEST_F(TableClipboardTest, CopiesCellsAsTabSeparatedLines) {
    // A range is first column, first row, last column, last row, with both ends included: {1, 2,
    // 2, 3} is columns 1 to 2 of rows 2 to 3. The last line has no line end.
    EXPECT_EQ(TableClipboard::copy(table(), {1, 2, 2, 3}), "36.50000\t36.60000\n37.00000\t37.00000");
    EXPECT_EQ(TableClipboard::copy(table(), {4, 2, 4, 2}), "D023N");
}

TEST_F(TableClipboardTest, WholeRowsComeWithTheirNumbersUnderTheHeaderLine) {
    EXPECT_EQ(TableClipboard::copy(table(), {0, 2, 6, 3}),
              "CH\tRX (MHz)\tTX (MHz)\tRX tone\tTX tone\tBusy lock\tBeat shift\n"
              "02\t36.50000\t36.60000\t67.0\tD023N\tYES\tNO\n"
              "03\t37.00000\t37.00000\tOFF\tOFF\tNO\tYES");
    // Selecting the six channel columns without the number column still counts as whole rows, so
    // the header and the numbers are added.
    EXPECT_EQ(TableClipboard::copy(table(), {1, 2, 6, 2}),
              TableClipboard::copy(table(), {0, 0, 6, 0}) + "\n02\t36.50000\t36.60000\t67.0\tD023N\tYES\tNO");
}

TEST_F(TableClipboardTest, CopiedRowsPasteBackAtAnotherRow) {
    const std::string copied = TableClipboard::copy(table(), {0, 2, 6, 3});
    // The copied text has a header line and a number in front of each row. Paste must recognise
    // both and leave them out, or the numbers would land in the receive column.
    const CellWriteReport report = paste(copied, {1, 10});
    EXPECT_TRUE(report.refused.empty());
    EXPECT_EQ(row(10), row(2));
    EXPECT_EQ(row(11), row(3));
    // Three lines were pasted. Had the header been taken for a row, the data would have reached
    // row 12.
    EXPECT_EQ(row(12), kEmptyRow);
}

// A tone by its number and an option by its first letter are taken as typing takes them.
TEST_F(TableClipboardTest, SpreadsheetTextWithOneInvalidCellFillsTheRestAndReportsTheOne) {
    const std::string sheet = "36.5\t36.6\t67\toff\ty\tno\r\n"
                              "37.125\t37.2\tD999N\tOFF\tNO\tNO\r\n"
                              "38.0\t\tOFF\tD023I\tNO\tYES\r\n";
    const CellWriteReport report = paste(sheet, {1, 5});
    ASSERT_EQ(report.refused.size(), 1u);
    // The position is that in the table, not in the text: the third cell of the second line,
    // pasted from row 5, is column 3 of row 6.
    EXPECT_EQ(report.refused[0], (RefusedCell{3, 6, "D999N", TextMessage::of("RefusedNotTone")}));
    EXPECT_EQ(row(5), (ChannelRow{"36.50000", "36.60000", "67.0", "OFF", "YES", "NO"}));
    EXPECT_EQ(row(6), (ChannelRow{"37.12500", "37.20000", "OFF", "OFF", "NO", "NO"}))
        << "snapped like typing; the refused tone keeps the completed OFF";
    EXPECT_EQ(row(7), (ChannelRow{"38.00000", "", "OFF", "D023I", "NO", "YES"}))
        << "an empty cell pasted empties it, as emptying it by hand does";
    EXPECT_FALSE(report.outOfBandKept || report.outOfBandReplaced);
}

struct RefusalCase {
    const char* name;
    // The clipboard text; in these cases it holds a single cell.
    std::string text;
    // Where that cell is pasted, as column and then row.
    CellPosition anchor;
    std::string reason; // its text key
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << "{" << c.name << ", \"" << c.text << "\" at column " << c.anchor.column << " row " << c.anchor.row
        << "}";
}

class PasteRefusalTest : public TableClipboardTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PasteRefusalTest, RefusedCellKeepsItsRow) {
    // The table ends at row 16. The case below the table is anchored at row 17, so the last real
    // row is watched instead.
    const ChannelRow before = row(GetParam().anchor.row <= 16 ? GetParam().anchor.row : 16);
    const CellWriteReport report = paste(GetParam().text, GetParam().anchor);
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0].reason, TextMessage::of(GetParam().reason));
    EXPECT_EQ(report.written, 0);
    EXPECT_EQ(row(GetParam().anchor.row <= 16 ? GetParam().anchor.row : 16), before);
}

// Rows 2 and 3 are filled and row 9 is empty. On row 9 the values would be valid, so the refusal
// comes from the missing receive frequency and not from the text.
INSTANTIATE_TEST_SUITE_P(
    Cells, PasteRefusalTest,
    ::testing::Values(RefusalCase{"NoNumber", "1.2.3", {1, 2}, "RefusedNotFrequency"},
                      RefusalCase{"Letters", "36.5 MHz", {2, 2}, "RefusedNotFrequency"},
                      RefusalCase{"ToneNotInList", "68.0", {3, 2}, "RefusedNotTone"},
                      RefusalCase{"OptionNeitherYesNorNo", "maybe", {5, 3}, "RefusedNotOption"},
                      RefusalCase{"ToneOnAnEmptyChannel", "67.0", {3, 9}, "RefusedNoReceive"},
                      RefusalCase{"TransmitOnAnEmptyChannel", "36.5", {2, 9}, "RefusedNoReceive"},
                      RefusalCase{"BelowTheTable", "36.5", {1, 17}, "RefusedNotChannelCell"},
                      RefusalCase{"ChannelNumberColumn", "07", {0, 4}, "RefusedNotChannelCell"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TableClipboardTest, AFrequencyOutsideTheBandIsKeptOrReplacedAsTypingDoesAndTheReportSaysWhich) {
    // One value above and one below what can be used, in rows 8 and 9. Both become 35.00000, and
    // the report says so once for the paste.
    CellWriteReport report = paste("150\n5\n", {1, 8});
    EXPECT_TRUE(report.refused.empty());
    EXPECT_TRUE(report.outOfBandReplaced);
    EXPECT_FALSE(report.outOfBandKept);
    EXPECT_EQ(row(8)[0], "35.00000");
    EXPECT_EQ(row(9)[0], "35.00000");

    report = paste("44.5\n", {1, 10});
    EXPECT_TRUE(report.outOfBandKept) << "the radio holds 44.5 MHz outside band M1";
    EXPECT_FALSE(report.outOfBandReplaced);
    EXPECT_EQ(row(10)[0], "44.50000");

    // The flags belong to one paste: an ordinary value afterwards reports neither.
    report = paste("36.5\n", {1, 11});
    EXPECT_FALSE(report.outOfBandKept || report.outOfBandReplaced);
}

TEST_F(TableClipboardTest, APasteIsOneUndoStepAndItsRedoKeepsTheRefusalsOut) {
    // The "x" is refused as a transmit frequency, so that cell keeps the 36.50000 completed from
    // the receive cell. The redo must end there too and not bring the "x" back.
    paste("36.5\tx\n36.7\n", {1, 12});
    const DocumentState pasted = document.snapshot();
    EXPECT_EQ(document.history().size(), 1u);
    document.undo();
    EXPECT_EQ(row(12), kEmptyRow);
    EXPECT_EQ(row(13), kEmptyRow);
    document.redo();
    EXPECT_EQ(document.snapshot(), pasted);
    EXPECT_EQ(row(12)[1], "36.50000");
}

TEST_F(TableClipboardTest, ClearingARangeEmptiesItsChannelCells) {
    // The range includes the number column, but clearing skips it: "02" is still there afterwards.
    document.writeCells(EditKind::CellsCleared, TableClipboard::clearing({0, 2, 6, 2}));
    EXPECT_EQ(row(2), kEmptyRow);
    EXPECT_EQ(table().cell(0, 2), "02");
    // Starting at column 2 spares the receive frequency, so the channel stays. Its beat shift goes
    // from YES to NO instead of becoming blank.
    document.writeCells(EditKind::CellsCleared, TableClipboard::clearing({2, 3, 6, 3}));
    EXPECT_EQ(row(3), (ChannelRow{"37.00000", "", "OFF", "OFF", "NO", "NO"}))
        << "receive only, every choice the one a new row gets";
}

TEST(TableClipboardParse, LinesCellsLineEndsAndQuotes) {
    using Lines = std::vector<std::vector<std::string>>;
    // Both kinds of line end are accepted, and the final one does not add a line.
    EXPECT_EQ(TableClipboard::parse("a\tb\r\nc\n"), (Lines{{"a", "b"}, {"c"}}));
    // Surrounding quotes are removed, and two trailing tabs stand for two empty cells.
    EXPECT_EQ(TableClipboard::parse("\"36.5\"\t\t"), (Lines{{"36.5", "", ""}}));
    EXPECT_EQ(TableClipboard::parse(""), Lines{});
    // Empty text has no lines at all, but a blank line is a line with one empty cell.
    EXPECT_EQ(TableClipboard::parse("\n\n"), (Lines{{""}, {""}}));
}

TEST(TableClipboardPaste, SevenCellsThatAreNoChannelRowsLandWhereTheyArePasted) {
    // Seven cells are as wide as a copied row with its number, but "a" is no channel number, so
    // nothing is stripped. The last one lands in column 7, past the table's last column 6: paste()
    // only assigns positions and does not check them.
    const std::vector<CellWrite> writes = TableClipboard::paste("a\tb\tc\td\te\tf\tg", {1, 4});
    ASSERT_EQ(writes.size(), 7u);
    EXPECT_EQ(writes.front(), (CellWrite{1, 4, "a"}));
    EXPECT_EQ(writes.back(), (CellWrite{7, 4, "g"}));
}

} // namespace
} // namespace lowband
