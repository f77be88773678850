// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "radio/ImageTransfer.h"
#include "radio/RadioImage.h"
#include "support/ChannelRow.h"

#include <QComboBox>
#include <QLineEdit>

namespace lowband {
namespace {

using ChannelEditing = MainWindowFixture;

// Works the main window as a user does, by clicks, typed text and keys, then compares the cells
// shown, the current cell, the prompts raised and the image built. Each test opens its own window
// first, and answers to prompts are queued before the action that raises them. The fixture's
// helpers take column then row, while the table model's index takes row then column. Rows are
// channels 1 to 16; columns 1 to 6 are receive, transmit, the two tones, busy lock and beat shift.
TEST_F(ChannelEditing, TypingAFrequencyAndEnterCompletesTheRow) {
    MainWindow& w = open();
    clickCell(1, 1);
    type("36.503");
    press(Qt::Key_Return);
    // 36.503 is moved to 36.505, and the other five cells are filled from that one entry: transmit
    // with the same frequency, tones with OFF, options with NO.
    EXPECT_EQ(shownCell(1, 1), "36.50500");
    EXPECT_EQ(shownCell(2, 1), "36.50500");
    EXPECT_EQ(shownCell(3, 1), "OFF");
    EXPECT_EQ(shownCell(4, 1), "OFF");
    EXPECT_EQ(shownCell(5, 1), "NO");
    EXPECT_EQ(shownCell(6, 1), "NO");
    EXPECT_EQ(current(), grid()->model()->index(1, 2));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_FALSE(w.channelTableEmpty());
}

TEST_F(ChannelEditing, LettersNeverReachAFrequencyCell) {
    open();
    clickCell(1, 3);
    // Dropping a, x and the minus sign leaves 36.5.
    type("3a6x.5-");
    press(Qt::Key_Return);
    EXPECT_EQ(shownCell(1, 3), "36.50000");
}

// The text typed into the receive cell and what both frequency cells show after the notice is
// answered.
struct OutOfBandCase {
    const char* typed;
    const char* receive;
    const char* transmit;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const OutOfBandCase& c, std::ostream* os) {
    *os << "{typed \"" << c.typed << "\"}";
}

class OutOfBand : public MainWindowFixture, public ::testing::WithParamInterface<OutOfBandCase> {};

TEST_P(OutOfBand, ShowsTheOutOfBandNoticeAndReplaces) {
    MainWindow& w = open();
    clickCell(1, 2);
    type(GetParam().typed);
    // Queued before the click, because leaving the cell is what checks the frequency and raises
    // the notice.
    prompts.answers = {PromptAnswer::Ok};
    clickCell(3, 2); // leave the cell by the mouse
    // An assertion that stops the test, since the lines below read the first prompt.
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"OverFrenq"});
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Plain);
    EXPECT_EQ(prompts.asked[0].title, w.caption()) << "one title for every box";
    EXPECT_EQ(prompts.asked[0].text, w.texts().text("OverFrenq"));
    EXPECT_EQ(prompts.asked[0].detail, "Band M1: 35–38.9875 MHz");
    EXPECT_EQ(shownCell(1, 2), GetParam().receive);
    EXPECT_EQ(shownCell(2, 2), GetParam().transmit);
    EXPECT_EQ(shownCell(3, 2), "OFF");
    // The notice does not take the selection away from the cell that was clicked.
    EXPECT_EQ(current().column(), 3);
}

// 50 is outside the band yet stays as the receive frequency, with only transmit replaced by the
// band's lower limit; 150 and 5 are replaced in both cells.
INSTANTIATE_TEST_SUITE_P(BandM1, OutOfBand,
                         ::testing::Values(OutOfBandCase{"50", "50.00000", "35.00000"},
                                           OutOfBandCase{"150", "35.00000", "35.00000"},
                                           OutOfBandCase{"5", "35.00000", "35.00000"}));

TEST_F(ChannelEditing, EmptyingTheReceiveCellEmptiesTheRow) {
    MainWindow& w = open();
    clickCell(1, 5);
    type("37");
    press(Qt::Key_Return);
    ASSERT_EQ(shownCell(2, 5), "37.00000");
    clickCell(1, 5);
    // Typing would open the editor with the new key in it; here the text already in the cell is
    // wanted, so that it can be deleted.
    press(Qt::Key_F2); // edit the cell's text
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    press(Qt::Key_Backspace);
    press(Qt::Key_Down);
    for (int column = 1; column <= 6; ++column) {
        EXPECT_EQ(shownCell(column, 5), "") << column;
    }
    // Down does two things: it commits the emptied text and moves from row 5 to row 6.
    EXPECT_EQ(current(), grid()->model()->index(6, 1));
    EXPECT_TRUE(w.channelTableEmpty());
}

// A key typed on a cell opens its editor with that key in it.
struct TypedCell {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int column;
    const char* typed;
    const char* stored;
};

class TypingIntoACell : public MainWindowFixture, public ::testing::WithParamInterface<TypedCell> {};

// The row gets a receive frequency first, because a tone typed into an empty row is not kept. The
// text is then matched to a choice: 67 is stored as 67.0, d754i as D754I and y as YES.
TEST_P(TypingIntoACell, KeepsTheFirstKeyAndStoresTheChoiceItStandsFor) {
    open();
    clickCell(1, 1);
    type("36.5");
    press(Qt::Key_Return);
    clickCell(GetParam().column, 1);
    type(GetParam().typed);
    press(Qt::Key_Return);
    EXPECT_EQ(cell(GetParam().column, 1), GetParam().stored);
    EXPECT_TRUE(prompts.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Cells, TypingIntoACell,
                         ::testing::Values(TypedCell{"Receive", 1, "37.125", "37.12500"},
                                           TypedCell{"Transmit", 2, "38", "38.00000"},
                                           TypedCell{"ToneByNumber", 3, "67", "67.0"},
                                           TypedCell{"ToneInAnyCase", 4, "d754i", "D754I"},
                                           TypedCell{"BusyLock", 5, "y", "YES"},
                                           TypedCell{"Shift", 6, "yes", "YES"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Refused text leaves the cell at its former value and raises one message that names the channel,
// the column and the text. Both refusals run on the same row, so the first must not disturb the
// second.
TEST_F(ChannelEditing, ATypedToneThatIsNoChoiceIsRefusedWithTheCellError) {
    struct Refusal {
        int column;
        const char* typed;
        const char* kept;
        const char* message;
    };
    const Refusal refusals[] = {
        {3, "66.6", "OFF", "Channel 1 receive tone: \"66.6\" is not a tone."},
        {6, "x", "NO", "Channel 1 beat shift: \"x\" is neither YES nor NO."},
    };
    open();
    prompts.answersByKey[""] = PromptAnswer::Ok;
    clickCell(1, 1);
    type("36.5");
    press(Qt::Key_Return);
    for (const Refusal& refusal : refusals) {
        // Cleared for each refusal, so that the count of one below belongs to this cell alone.
        prompts.asked.clear();
        clickCell(refusal.column, 1);
        type(refusal.typed);
        press(Qt::Key_Return);
        EXPECT_EQ(cell(refusal.column, 1), refusal.kept);
        ASSERT_EQ(prompts.asked.size(), 1u) << refusal.typed;
        EXPECT_EQ(prompts.asked[0].text, refusal.message);
    }
}

// Takes an item from a cell's list with Enter in its drop-down; the list
// closes with it.
void pickInEditor(QComboBox* list, int index) {
    // The window and the table are looked up before the pick, since the list closes with it and
    // can't be asked afterwards.
    QWidget* window = list->window();
    // A cell's editor is a child of the table's viewport, so the table is two parents up.
    QAbstractItemView* grid = qobject_cast<QAbstractItemView*>(list->parentWidget()->parentWidget());
    list->showPopup();
    QAbstractItemView* view = list->view();
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QApplication::processEvents();
    // As on a desktop, the window is active again and the table has the focus
    // (the offscreen platform leaves that to us).
    QApplication::setActiveWindow(window);
    // Focus that has already gone to some widget is left where it is.
    if (QApplication::focusWidget() == nullptr) {
        grid->setFocus(Qt::PopupFocusReason);
    }
}

TEST_F(ChannelEditing, F2OpensTheListOnTheCellsChoiceAndAPickWritesIt) {
    open();
    clickCell(1, 1);
    type("36.5");
    press(Qt::Key_Return);
    clickCell(3, 1);
    press(Qt::Key_F2);
    // The model index leads to the editor open on that cell; a null result means none is open,
    // which is how the closing is checked further down.
    auto* tones = qobject_cast<QComboBox*>(grid()->indexWidget(current()));
    ASSERT_NE(tones, nullptr) << "the list is the cell's editor";
    EXPECT_EQ(tones->objectName(), "toneCellEditor");
    EXPECT_EQ(tones->count(), 206);
    EXPECT_EQ(tones->maxVisibleItems(), 20);
    EXPECT_EQ(tones->currentText(), "OFF");
    pickInEditor(tones, tones->findText("D023N"));
    EXPECT_EQ(cell(3, 1), "D023N");
    EXPECT_EQ(grid()->indexWidget(current()), nullptr) << "a pick closes the list";

    clickCell(5, 1);
    press(Qt::Key_F2);
    auto* options = qobject_cast<QComboBox*>(grid()->indexWidget(current()));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->objectName(), "yesNoCellEditor");
    EXPECT_EQ(options->count(), 2);
    EXPECT_EQ(options->currentText(), "NO");
    pickInEditor(options, options->findText("YES"));
    EXPECT_EQ(cell(5, 1), "YES");
}

// Row 7 has no receive frequency, so the typed 67 is dropped when the click on another cell ends
// the edit.
TEST_F(ChannelEditing, ToneCellOfAnEmptyRowStaysEmpty) {
    open();
    clickCell(3, 7);
    type("67");
    clickCell(2, 7);
    EXPECT_EQ(shownCell(3, 7), "");
}

// Where Enter is pressed and where the selection has to be afterwards, column before row in both
// pairs.
struct EnterMove {
    int fromColumn, fromRow, toColumn, toRow;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const EnterMove& m, std::ostream* os) {
    *os << "{column " << m.fromColumn << " row " << m.fromRow << " to column " << m.toColumn << " row "
        << m.toRow << "}";
}

class EnterMoves : public MainWindowFixture, public ::testing::WithParamInterface<EnterMove> {};

// Enter goes one cell to the right, and from column 6 to column 1 of the next row: column 6 of row
// 3 leads to column 1 of row 4. On row 16 there is no next row, so it returns to column 1 of the
// same one. Passing through cells must not fill them.
TEST_P(EnterMoves, EnterMovesOn) {
    MainWindow& w = open();
    const EnterMove& m = GetParam();
    clickCell(m.fromColumn, m.fromRow);
    press(Qt::Key_Return);
    EXPECT_EQ(current(), grid()->model()->index(m.toRow, m.toColumn));
    EXPECT_TRUE(w.channelTableEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cells, EnterMoves,
                         ::testing::Values(EnterMove{1, 1, 2, 1}, EnterMove{2, 9, 3, 9},
                                           EnterMove{4, 2, 5, 2}, EnterMove{5, 2, 6, 2},
                                           EnterMove{6, 3, 1, 4}, EnterMove{6, 16, 1, 16}));

TEST_F(ChannelEditing, WriteOrSaveCommitsTheCellStillBeingEdited) {
    MainWindow& w = open();
    clickCell(1, 16);
    type("38.1");
    // Proves that the text is still in an open editor, without which the build would have nothing
    // left to commit.
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    ASSERT_TRUE(w.buildImage());
    EXPECT_EQ(shownCell(1, 16), "38.10000");
    EXPECT_EQ(shownCell(6, 16), "NO");
    // Channel records start at 0x10 and take 16 bytes each, so channel 16 is at 0x10 + 15 * 16 =
    // 256, which is block 32. Its frequency is stored as decimal digits in units of 10 Hz, lowest
    // pair first: 38.1 MHz is 03 81 00 00, stored as 00 00 81 03.
    const auto block = w.image().block(32);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 4),
              (std::vector<std::uint8_t>{0, 0, 0x81, 0x03}));
    EXPECT_EQ(w.image().block(122)[2], 0xF4); // band M1 without touching the band list
    EXPECT_EQ(current(), grid()->model()->index(16, 1));
}

// A refused entry does not hold the selection: after the error Enter still goes on to the transmit
// cell of row 6.
TEST_F(ChannelEditing, LonePointIsRefusedAndTheSelectionMovesOn) {
    open();
    clickCell(1, 6);
    type(".");
    prompts.answers = {PromptAnswer::Ok};
    press(Qt::Key_Return);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
    EXPECT_EQ(current(), grid()->model()->index(6, 2));
}

TEST_F(ChannelEditing, TextThatIsNoNumberIsRefusedWithAMessage) {
    MainWindow& w = open();
    clickCell(1, 4);
    type("..");
    // A copy taken while the bad text is still in the editor, to show that a failed build changes
    // nothing in the image.
    const RadioImage before = w.image();
    prompts.answers = {PromptAnswer::Ok};
    EXPECT_FALSE(w.buildImage());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
    // The message has to quote what was typed, so that the user can tell which entry is meant.
    EXPECT_NE(prompts.asked[0].text.find(".."), std::string::npos) << prompts.asked[0].text;
    EXPECT_EQ(w.image(), before);
}

TEST_F(ChannelEditing, BandChangeAnsweredYesClearsForTheNewBand) {
    MainWindow& w = open();
    clickCell(1, 1);
    type("36.5");
    press(Qt::Key_Return);
    // A squelch other than the one expected after the change; otherwise the check for 4 could pass
    // without any reset. Showing the screen puts the 8 into the list.
    w.screen().settings.squelch = 8;
    w.showScreen();
    prompts.answers = {PromptAnswer::Yes};
    pick(Child<QComboBox>(w, "bandList"), 2);
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"ChangeTypeFrenqSure"});
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::QuestionYesNo);
    EXPECT_TRUE(w.channelTableEmpty());
    EXPECT_EQ(Child<QComboBox>(w, "squelchList")->currentText(), "4");
    EXPECT_EQ(w.screen().savedBandIndex, 2);
    // Built by clearing an image for band 2 directly, so the window's image is compared as a
    // whole, not just by its channels.
    RadioImage expected;
    clearImage(expected, 2);
    EXPECT_EQ(w.image(), expected);
    // The new band's limits apply to the next frequency.
    clickCell(1, 2);
    // 44 lies within 43 to 46.9875 MHz, while the band the window opened with ends at 38.9875.
    type("44");
    press(Qt::Key_Return);
    EXPECT_EQ(shownCell(1, 2), "44.00000");
}

TEST_F(ChannelEditing, BandChangeAnsweredNoShowsTheBandInForceAgain) {
    MainWindow& w = open();
    clickCell(1, 1);
    type("36.5");
    press(Qt::Key_Return);
    // Table and image are copied before the pick, as the window goes on working on its own.
    const ChannelTable table = w.screen().table;
    const RadioImage image = w.image();
    prompts.answers = {PromptAnswer::No};
    pick(Child<QComboBox>(w, "bandList"), 1);
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"ChangeTypeFrenqSure"});
    // The list has already moved to the picked band when the question is asked, so both it and the
    // band in the model are checked for the old one.
    EXPECT_EQ(Child<QComboBox>(w, "bandList")->currentIndex(), 0);
    EXPECT_EQ(w.screen().bandIndex, 0);
    EXPECT_EQ(w.screen().table, table);
    EXPECT_EQ(w.image(), image);
}

TEST_F(ChannelEditing, ShowImageFillsTheWidgetsAndTheBandInForce) {
    MainWindow& w = open();
    RadioImage image;
    // The image is prepared apart from the window: cleared for the band, then built from a screen
    // model of its own. What the widgets show later can therefore only have come from the image.
    clearImage(image, 2);
    ScreenModel source;
    testing::setChannelRow(source.table, 3, {"44.12500", "44.12500", "D023I", "OFF", "YES", "NO"});
    source.settings.timeOut = 10;
    source.selectBand(2);
    buildImage(source, image);
    // Assigning replaces the bytes only; the widgets follow with the call after it.
    w.image() = image;
    w.showImage();
    EXPECT_EQ(shownCell(1, 3), "44.12500");
    EXPECT_EQ(shownCell(3, 3), "D023I");
    // The setting holds the position in the list, not seconds: 10 is shown as 300s.
    EXPECT_EQ(Child<QComboBox>(w, "timeOutList")->currentText(), "300s");
    EXPECT_EQ(Child<QComboBox>(w, "bandList")->currentIndex(), 2);
    EXPECT_EQ(w.screen().savedBandIndex, 2);
    EXPECT_TRUE(prompts.asked.empty());

    // The band shown by the image is the band in force: a refused change goes back to it.
    prompts.answers = {PromptAnswer::No};
    pick(Child<QComboBox>(w, "bandList"), 1);
    EXPECT_EQ(Child<QComboBox>(w, "bandList")->currentText(), "M3:43-46.9875 MHz");
    EXPECT_EQ(shownCell(1, 3), "44.12500");
}

// The keyboard reaches past the table: Tab on the last cell and Ctrl+Tab
// anywhere go on to the band list, then the six settings in order.
TEST_F(ChannelEditing, TabFromTheLastCellAndCtrlTabLeaveTheTableForTheBandAndTheSettings) {
    MainWindow& w = open();
    // The last cell is row 16, column 6, from which Tab has no further cell to go to.
    grid()->setCurrentIndex(grid()->model()->index(16, 6));
    QApplication::processEvents();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(w, "bandList"));
    // Each Tab starts from the widget the one before reached, so a wrong stop makes the later
    // checks fail too.
    for (const char* next :
         {"timeOutList", "beepList", "squelchList", "monitorList", "batterySaveList", "bandwidthList"}) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(w, next)) << next;
    }

    clickCell(1, 3);
    ASSERT_EQ(QApplication::focusWidget(), grid());
    // Sent from the middle of the table, where plain Tab would still have cells to go to.
    QTest::keyClick(grid(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(w, "bandList"));
    EXPECT_EQ(current(), grid()->model()->index(3, 1)) << "the table keeps its current cell";
}

TEST_F(ChannelEditing, AltAndALabelsLetterReachesItsList) {
    MainWindow& w = open();
    clickCell(1, 1);
    // The keys go to the window while the table has the focus, so the letter must act as a
    // shortcut and not be typed into the current cell.
    QTest::keyClick(&w, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(w, "bandList"));
    QTest::keyClick(&w, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(w, "squelchList"));
}

TEST_F(ChannelEditing, UpAndDownInTheOpenToneListChooseAToneThatEnterWrites) {
    open();
    clickCell(1, 1);
    type("36.5");
    press(Qt::Key_Return); // on to the transmit cell
    press(Qt::Key_Return); // on to the receive tone
    ASSERT_EQ(current(), grid()->model()->index(1, 3));
    press(Qt::Key_F2);
    auto* tones = qobject_cast<QComboBox*>(grid()->indexWidget(current()));
    ASSERT_NE(tones, nullptr);
    // From OFF at position 0 the keys go to 1, 2 and back to 1, so Enter has to write the item at
    // position 1.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(cell(3, 1), "OFF") << "nothing is written while the list is open";
    press(Qt::Key_Return);
    EXPECT_EQ(cell(3, 1), tones->itemText(1).toStdString());
}

TEST_F(ChannelEditing, F2EditsTheCurrentCell) {
    open();
    clickCell(1, 1);
    press(Qt::Key_F2);
    EXPECT_NE(qobject_cast<QLineEdit*>(grid()->indexWidget(current())), nullptr)
        << "a text editor is open on the cell";
    // Escape closes the editor and has to give the focus back to the table, or the next key would
    // not reach a cell.
    press(Qt::Key_Escape);
    EXPECT_EQ(grid()->indexWidget(current()), nullptr);
    EXPECT_TRUE(grid()->hasFocus());
}

} // namespace
} // namespace lowband
