// SPDX-License-Identifier: GPL-3.0-or-later
// The window by keyboard alone and as a screen reader hears it: where typing
// starts, F6 between the panes, what a cell and a list say.
#include "MainWindowFixture.h"

#include "files/ChannelDataFile.h"
#include "radio/ImageTransfer.h"
#include "support/ChannelRow.h"

#include <QFocusFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <vector>

namespace lowband {
namespace {

using KeyboardAndScreenReader = MainWindowFixture;

QString spoken(const QModelIndex& index) {
    return index.data(Qt::AccessibleTextRole).toString();
}

TEST_F(KeyboardAndScreenReader, TypingRightAfterStartGoesIntoChannelOnesReceiveCell) {
    open();
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_EQ(current(), grid()->model()->index(1, 1));
    type("36.5");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "36.50000");
    EXPECT_EQ(cell(2, 1), "36.50000") << "the row was completed as typed into the table";
}

TEST_F(KeyboardAndScreenReader, AnOpenedFileStartsInChannelOnesReceiveCell) {
    MainWindow& w = open();
    ScreenModel screen;
    testing::setChannelRow(screen.table, 2, {"37.50000", "37.50000", "67.0", "OFF", "NO", "NO"});
    RadioImage image;
    clearImage(image, 0);
    buildImage(screen, image);
    const std::string file = (dir_.path() / "plan.dat").string();
    ChannelDataFile::save(file, image);

    clickCell(4, 9);
    Child<QComboBox>(w, "squelchList")->setFocus();
    w.openAtStartUp(file);
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_EQ(current(), grid()->model()->index(1, 1));
    type("38");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1), "38.00000");
    EXPECT_EQ(cell(1, 2), "37.50000");
}

// F6 goes round the table, the band and settings pane and the tool bar; Shift+F6 back.
TEST_F(KeyboardAndScreenReader, F6GoesRoundTheTableTheSettingsAndTheToolBar) {
    MainWindow& w = open();
    QWidget* table = grid();
    QWidget* band = Child<QComboBox>(w, "bandList");
    QWidget* tools = Child<QToolButton>(w, "newButton");
    const auto* focusFrame = Child<QFocusFrame>(w, "focusFrame");
    for (QWidget* next : {band, tools, table, band}) {
        press(Qt::Key_F6);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        EXPECT_EQ(focusFrame->widget(), next)
            << "the focus is drawn round " << next->objectName().toStdString();
    }
    Child<QComboBox>(w, "squelchList")->setFocus();
    press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), tools) << "from any list of the pane";
    for (QWidget* back : {band, table, tools}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), back) << back->objectName().toStdString();
    }
    // Tab from the tool bar goes on to the next button, in reading order.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Child<QToolButton>(w, "openButton"));
}

TEST_F(KeyboardAndScreenReader, ACellSaysItsChannelColumnAndValueInTheLanguageInForce) {
    MainWindow& w = open();
    type("36.5");
    press(Qt::Key_Return);
    const QAbstractItemModel& model = *grid()->model();
    EXPECT_EQ(spoken(model.index(1, 1)), "Channel 1, receive frequency, 36.50000");
    EXPECT_EQ(spoken(model.index(1, 3)), "Channel 1, receive tone, OFF");
    EXPECT_EQ(spoken(model.index(16, 6)), "Channel 16, beat shift, empty");
    EXPECT_EQ(spoken(model.index(0, 1)), QString()) << "a header says what it shows";

    Child<QAction>(w, "languageAction")->trigger();
    EXPECT_EQ(spoken(model.index(1, 2)), "信道 1，发射频率，36.50000");
    EXPECT_EQ(spoken(model.index(3, 5)), "信道 3，繁忙锁定，空");
    EXPECT_EQ(grid()->accessibleName(), "信道表");
    EXPECT_EQ(Child<QComboBox>(w, "bandList")->accessibleName(), "频段") << "no \"(B)\" read out";
}

// A value the table refuses is said on the table itself, not only in a box,
// until the next move in the table.
TEST_F(KeyboardAndScreenReader, ARefusedValueIsTheTablesDescriptionUntilTheNextMove) {
    MainWindow& w = open();
    type("50");
    prompts.answers = {PromptAnswer::Ok};
    press(Qt::Key_Return);
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"OverFrenq"});
    EXPECT_EQ(grid()->accessibleDescription().toStdString(), w.texts().text("OverFrenq"));
    press(Qt::Key_Down);
    EXPECT_EQ(grid()->accessibleDescription().toStdString(), w.texts().text("AccTableHelp"));

    clickCell(3, 2);
    type("X"); // no tone starts with X
    prompts.answers = {PromptAnswer::Ok};
    press(Qt::Key_Return);
    ASSERT_EQ(prompts.asked.size(), 2U);
    EXPECT_EQ(grid()->accessibleDescription().toStdString(), prompts.asked.back().text);
    press(Qt::Key_Return);
    EXPECT_EQ(grid()->accessibleDescription().toStdString(), w.texts().text("AccTableHelp"));
}

// Every command of the menus has a shortcut or an accelerator letter.
TEST_F(KeyboardAndScreenReader, EveryMenuItemHasAKey) {
    MainWindow& w = open();
    for (QAction* menu : w.menuBar()->actions()) {
        EXPECT_TRUE(menu->text().contains('&')) << menu->text().toStdString();
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator() || item->menu() != nullptr) {
                continue;
            }
            EXPECT_TRUE(!item->shortcut().isEmpty() || item->text().contains('&'))
                << item->text().toStdString();
        }
    }
}

// Every button of the tool bar has a name and takes the focus from the keyboard.
TEST_F(KeyboardAndScreenReader, ToolBarButtonsAreNamedAndReachable) {
    MainWindow& w = open();
    const QList<QToolButton*> buttons = Child<QToolBar>(w, "toolBar")->findChildren<QToolButton*>();
    int named = 0;
    for (QToolButton* button : buttons) {
        if (button->objectName() == "qt_toolbar_ext_button") {
            continue;
        }
        ++named;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->accessibleName().contains('&')) << button->accessibleName().toStdString();
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->objectName().toStdString();
    }
    EXPECT_GE(named, 11); // eight of the window's, undo and redo, the poll limit
}

// The fixed cells are drawn in the desktop's colours, a dark palette too.
TEST_F(KeyboardAndScreenReader, FixedCellsFollowADarkPalette) {
    const QPalette usual = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(45, 45, 45));
    QApplication::setPalette(dark);
    open();
    const QModelIndex header = grid()->model()->index(0, 1);
    EXPECT_EQ(header.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(230, 230, 230));
    EXPECT_EQ(header.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(45, 45, 45));
    QApplication::setPalette(usual);
}

} // namespace
} // namespace lowband
