// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/qt/TestFrequencyDialog.h"
#include "ScriptedMainWindow.h"
#include "support/Child.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace lowband::testing {
namespace {

// Tests the dialog through real key events on its grid, with ScriptedMainWindow in place of the
// main window. The image under test belongs to that window, so what OK writes can be read back
// directly.
class TestFrequencyDialogTest : public ::testing::Test {
protected:
    TestFrequencyDialogTest() {
        image.bytes().fill(0x00);
        // Row r of the grid is kept in block 32 + 2r, so rows 1 to 16 use the even blocks 34 to
        // 64; block 66 follows them. 0xFF marks them empty, and the odd blocks between keep 0x00.
        for (int block = 34; block <= 66; block += 2) {
            std::fill(image.block(block).begin(), image.block(block).end(), 0xFF);
        }
    }

    void open() {
        dialog.show();
        ASSERT_TRUE(dialog.isVisible());
    }

    QTableWidget* grid() { return Child<QTableWidget>(dialog, "frequencyGrid"); }
    // Row 0 and column 0 are ordinary cells holding the headings and channel numbers, so the
    // frequencies begin at row 1, column 1.
    QString cell(int row, int column) { return grid()->item(row, column)->text(); }
    void click(const char* button) { Child<QPushButton>(dialog, button)->click(); }

    // The cell editor that is open (closed ones linger hidden until deleted).
    QLineEdit* openEditor() {
        for (QLineEdit* editor : grid()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }

    // Types into a cell as a user does: the first key opens the editor.
    void type(int row, int column, const QString& keys) {
        grid()->setCurrentCell(row, column);
        // The first key goes to the grid, which opens the editor with it; the remaining keys must
        // go to that editor. So keys needs at least one character.
        QTest::keyClick(grid(), keys.at(0).toLatin1());
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, keys.mid(1));
    }

    void pressEnter() {
        QLineEdit* editor = openEditor();
        // With no editor open the key goes to the grid itself. The cast gives both branches of the
        // conditional a common pointer type.
        QTest::keyClick(editor ? static_cast<QWidget*>(editor) : grid(), Qt::Key_Return);
    }

    ScriptedMainWindow window; // on band M1, 35-38.9875 MHz
    // A reference into window, so window must be declared before it. The dialog comes last because
    // it takes window, texts and prompts.
    RadioImage& image = window.radioImage;
    LanguageTexts texts;
    ScriptedPrompts prompts = ScriptedPrompts::answeringUnscripted();
    TestFrequencyDialog dialog{window, texts, prompts};
};

struct CellCase {
    const char* typed;
    const char* bandLowEdge;
    const char* receive; // after leaving the cell
    const char* transmit;
    bool outOfBand; // the "OverFrenq" box
};
// GoogleTest finds this overload by its name and prints the case in readable form when it fails,
// not as raw bytes.
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << '"' << c.typed << "\" low edge " << c.bandLowEdge;
}

// WithParamInterface adds just the parameter. The fixture already derives from testing::Test,
// which TestWithParam would bring in a second time.
class ReceiveCellTest : public TestFrequencyDialogTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(ReceiveCellTest, LeavingTheCellChecksIt) {
    const CellCase& c = GetParam();
    // The low edge is the text put into a cell whose number lies below the band, so it is set
    // before the cell is left.
    window.lowEdgeText = c.bandLowEdge;
    open();
    type(1, 1, c.typed);
    pressEnter();

    EXPECT_EQ(cell(1, 1), c.receive);
    // Entering a receive frequency fills the transmit cell with the same value, and Enter then
    // moves there.
    EXPECT_EQ(cell(1, 2), c.transmit);
    EXPECT_EQ(grid()->currentRow(), 1);
    EXPECT_EQ(grid()->currentColumn(), 2);
    EXPECT_EQ(prompts.keys(),
              c.outOfBand ? std::vector<std::string>{"OverFrenq"} : std::vector<std::string>{});
    if (c.outOfBand) {
        EXPECT_EQ(prompts.asked[0].kind, PromptKind::Information);
        EXPECT_EQ(prompts.asked[0].title, texts.text("Caption")) << "one title for every box";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiveCellTest,
                         ::testing::Values(CellCase{"36.503", "150.00000", "36.50500", "36.50500", false},
                                           CellCase{"36.5", "150.00000", "36.50000", "36.50000", false},
                                           CellCase{"5", "150.00000", "150.00000", "150.00000", true},
                                           CellCase{"5", "35.00000", "35.00000", "35.00000", true},
                                           CellCase{"40", "150.00000", "40.00000", "40.00000", true},
                                           CellCase{"3a6.x5", "150.00000", "36.50000", "36.50000", false}));

TEST_F(TestFrequencyDialogTest, ShowsTheImagesTestFrequenciesAndHidesATransmitWithoutReceive) {
    // Receive comes first, then transmit, with the digit pairs stored last first: 00 00 65 03
    // reads 03 65 00 00, shown as 36.50000 without the leading zero.
    const std::array<std::uint8_t, 8> channel1{0x00, 0x00, 0x65, 0x03, 0x00, 0x50, 0x12, 0x04};
    std::copy(channel1.begin(), channel1.end(), image.block(34).begin());
    std::copy(channel1.begin() + 4, channel1.end(), image.block(36).begin() + 4); // row 2: transmit only
    open();
    EXPECT_EQ(cell(0, 0), "CH");
    EXPECT_EQ(cell(16, 0), "16");
    EXPECT_EQ(cell(1, 1), "36.50000");
    EXPECT_EQ(cell(1, 2), "41.25000");
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(grid()->columnWidth(1), 130);
    EXPECT_EQ(grid()->rowHeight(5), 18);
}

TEST_F(TestFrequencyDialogTest, OkWritesTheAreaWithBlock66AsFF) {
    // Both blocks get values that OK must replace: block 66 with 0xFF and block 35, which lies
    // between two rows, with 0x00.
    std::fill(image.block(66).begin(), image.block(66).end(), 0x12);
    std::fill(image.block(35).begin(), image.block(35).end(), 0x34);
    // A row with a receive but no transmit frequency has to come through the reading and writing
    // unchanged.
    const std::array<std::uint8_t, 8> row2{0x00, 0x00, 0x65, 0x03, 0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(row2.begin(), row2.end(), image.block(36).begin());
    RadioImage expected = image;
    for (auto& b : expected.block(66)) {
        b = 0xFF;
    }
    for (auto& b : expected.block(35)) {
        b = 0x00;
    }
    open();
    click("okButton");

    // The whole image is compared, so a write outside the two changed blocks would fail here too.
    EXPECT_EQ(image, expected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TestFrequencyDialogTest, OkChecksACellStillBeingEdited) {
    open();
    // No Enter follows, so the editor is still open when OK is clicked. The text has to be checked
    // and copied to transmit before the area is written.
    type(3, 1, "36.5");
    click("okButton");

    const std::array<std::uint8_t, 8> expected{0x00, 0x00, 0x65, 0x03, 0x00, 0x00, 0x65, 0x03};
    // Row 3 is block 32 + 2 * 3 = 38, and both halves hold 36.5.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.block(38).begin()));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TestFrequencyDialogTest, CancelLeavesTheImageUntouched) {
    const RadioImage before = image;
    open();
    type(1, 1, "36.5");
    // The edit is accepted into the grid here, yet the image may change on OK and not before.
    pressEnter();
    click("cancelButton");
    EXPECT_EQ(image, before);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TestFrequencyDialogTest, ACellThatIsNoNumberIsReportedAndKeepsItsText) {
    open();
    // Two points get past the filter that drops letters, but the result is no number. The user's
    // text is kept for correction and not replaced by the low edge.
    type(1, 1, "36..5");
    pressEnter();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
    EXPECT_EQ(cell(1, 1), "36..5");

    const RadioImage before = image;
    grid()->setCurrentCell(1, 1);
    type(1, 1, "36..5");
    // OK runs the same check; when it fails, nothing is written and the dialog stays open.
    click("okButton");
    EXPECT_EQ(image, before);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TestFrequencyDialogTest, EnterInTheTransmitCellMovesToTheNextRowAndStaysOnTheLast) {
    open();
    grid()->setCurrentCell(4, 2);
    // No editor is open here, so the grid itself handles Enter. From transmit it goes to the
    // receive cell of the next row, and on row 16, the last one, back to that row's own receive
    // cell.
    pressEnter();
    EXPECT_EQ(grid()->currentRow(), 5);
    EXPECT_EQ(grid()->currentColumn(), 1);
    grid()->setCurrentCell(16, 2);
    pressEnter();
    EXPECT_EQ(grid()->currentRow(), 16);
    EXPECT_EQ(grid()->currentColumn(), 1);
}

} // namespace
} // namespace lowband::testing
