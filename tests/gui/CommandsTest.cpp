// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "lowband/Version.h"
#include "radio/RadioImage.h"
#include "support/ChannelRow.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace lowband {
namespace {

using Commands = MainWindowFixture;

// A window with a programmed channel, changed settings, band M3 in force and
// bytes in the alignment blocks.
void fillBlock(MainWindow& w) {
    testing::setChannelRow(w.screen().table, 2, {"44.50000", "44.50000", "67.0", "OFF", "YES", "NO"});
    // Both numbers have to differ from the defaults of FunctionSettings, or the later comparison
    // with a fresh FunctionSettings would hold even if New reset nothing.
    w.screen().settings.timeOut = 2;
    w.screen().settings.squelch = 9;
    w.screen().selectBand(2);
    w.screen().savedBandIndex = 2;
    w.image().block(127)[3] = 0x5A;
    w.image().block(10)[0] = 0x11;
    // Everything above was written to the model and image directly, so the widgets show it only
    // after this call. None of it passed through an edit, and so the document still counts as
    // unmodified.
    w.showScreen();
}

TEST_F(Commands, NewOfAModifiedDocumentAsksToSaveAndCancelChangesNothing) {
    MainWindow& w = open();
    clickCell(1, 1);
    type("36.5");
    press(Qt::Key_Return);
    // Both are copies taken after the edit and before New, so the comparisons at the end cover the
    // whole model and the whole image, not only the typed cell.
    const ScreenModel screen = w.screen();
    const RadioImage image = w.image();
    prompts.answersByKey["MsgSaveChanges"] = PromptAnswer::Cancel;
    Child<QAction>(w, "newAction")->trigger();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgSaveChanges"}) << "the one question";
    EXPECT_EQ(prompts.asked[0].title, w.caption());
    EXPECT_EQ(w.screen(), screen);
    EXPECT_EQ(w.image(), image);
}

TEST_F(Commands, NewOfAnUnmodifiedDocumentAsksNothingAndClearsTableSettingsAndImageButKeepsBandAndAlignment) {
    MainWindow& w = open();
    fillBlock(w);
    RadioImage expected = w.image();
    // The expectation is a copy of the filled image put through clearImage, so the comparison
    // spans the whole image. If clearImage itself wiped block 127, both sides would still agree;
    // the separate check for 0x5A at the end catches that.
    clearImage(expected, 0);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(w.channelTableEmpty());
    EXPECT_EQ(shownCell(3, 2), "");
    EXPECT_EQ(w.screen().settings, FunctionSettings{});
    // A reset model would satisfy the line before without any repaint. The list texts show that
    // the widgets followed, away from the 2 and 9 set by fillBlock.
    EXPECT_EQ(Child<QComboBox>(w, "timeOutList")->currentText(), "180s");
    EXPECT_EQ(Child<QComboBox>(w, "squelchList")->currentText(), "4");
    EXPECT_EQ(Child<QComboBox>(w, "bandList")->currentIndex(), 2);
    EXPECT_EQ(w.image(), expected);
    EXPECT_EQ(w.image().block(127)[3], 0x5A);
}

struct ViewToggle {
    const char* action;
    const char* control;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const ViewToggle& t, std::ostream* os) {
    *os << "{" << t.action << ", " << t.control << "}";
}

class ViewCommands : public MainWindowFixture, public ::testing::WithParamInterface<ViewToggle> {};

TEST_P(ViewCommands, TogglingTwiceRestoresControlAndCheckMark) {
    MainWindow& w = open();
    auto* action = w.findChild<QAction*>(GetParam().action);
    // Typed as QWidget so that one test body serves both the tool bar and the status bar. A name
    // that finds nothing leaves a null pointer, which the ASSERT stops before it is used.
    auto* control = w.findChild<QWidget*>(GetParam().control);
    ASSERT_TRUE(action && control);
    const int gridTop = Child<QFrame>(w, "clientPanel")->mapTo(&w, QPoint()).y();
    // The first trigger must be the one that hides; starting unchecked would swap the two halves
    // of the test.
    ASSERT_TRUE(action->isChecked());
    action->trigger();
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(action->isChecked());
    QApplication::sendPostedEvents(); // the layout moves the rest
    if (control == Child<QToolBar>(w, "toolBar")) {
        EXPECT_LT(Child<QFrame>(w, "clientPanel")->mapTo(&w, QPoint()).y(), gridTop); // the rest moves up
    }
    action->trigger();
    // Showing the control only posts a layout request. Without this flush the panel's earlier,
    // higher position could be read and the last comparison fail.
    QApplication::sendPostedEvents();
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(Child<QFrame>(w, "clientPanel")->mapTo(&w, QPoint()).y(), gridTop);
}

INSTANTIATE_TEST_SUITE_P(Toggles, ViewCommands,
                         ::testing::Values(ViewToggle{"toolBarAction", "toolBar"},
                                           ViewToggle{"statusBarAction", "statusBar"}));

TEST_F(Commands, BusyLockDisablesAndReleasesTheWindow) {
    MainWindow& w = open();
    w.screen().table.setCell(1, 1, "36.50000");
    w.screen().table.setCell(3, 1, "OFF");
    w.showScreen();
    clickCell(3, 1);
    type("67");
    // Typing 67 opens a list inside the cell. Were no editor open here, the check after the lock
    // would pass without proving anything, so its absence ends the test.
    ASSERT_NE(grid()->indexWidget(current()), nullptr);
    w.lock(BusyScope::Transfer);
    EXPECT_EQ(grid()->indexWidget(current()), nullptr) << "an open in-cell list is closed, its choice kept";
    EXPECT_EQ(cell(3, 1), "67.0");
    EXPECT_TRUE(Child<QFrame>(w, "progressPanel")->isVisible());
    for (QWidget* control :
         std::initializer_list<QWidget*>{Child<QToolBar>(w, "toolBar"), Child<QGroupBox>(w, "radioGroup"),
                                         Child<QGroupBox>(w, "functionsGroup"), grid()}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    // A menu is greyed through menuAction(), its entry in the menu bar, so that is what is asked.
    // editMenu is not in this list; the busy test in DocumentTest.cpp checks it.
    for (QMenu* menu :
         {Child<QMenu>(w, "fileMenu"), Child<QMenu>(w, "programMenu"), Child<QMenu>(w, "portMenu"),
          Child<QMenu>(w, "viewMenu"), Child<QMenu>(w, "helpMenu")}) {
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
    }
    // No command of a locked menu runs from its shortcut.
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    // The tone chosen above is an unsaved edit, so a New that ran would have put the question
    // about saving; an empty list means it did not run.
    EXPECT_TRUE(prompts.asked.empty());

    w.release(BusyScope::Transfer);
    EXPECT_FALSE(Child<QFrame>(w, "progressPanel")->isVisible());
    EXPECT_TRUE(Child<QAction>(w, "newAction")->isEnabled());
    EXPECT_TRUE(Child<QAction>(w, "aboutAction")->isEnabled());
    for (QWidget* control :
         std::initializer_list<QWidget*>{Child<QToolBar>(w, "toolBar"), Child<QGroupBox>(w, "radioGroup"),
                                         Child<QGroupBox>(w, "functionsGroup"), grid()}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        // Released before the lock's greying was painted part by part: nothing is left unpainted.
        EXPECT_TRUE(control->updatesEnabled()) << control->objectName().toStdString();
    }
    for (QMenu* menu :
         {Child<QMenu>(w, "fileMenu"), Child<QMenu>(w, "programMenu"), Child<QMenu>(w, "portMenu"),
          Child<QMenu>(w, "viewMenu"), Child<QMenu>(w, "helpMenu")}) {
        EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
    }
}

TEST_F(Commands, PortMenuMovesTheCheckMark) {
    MainWindow& w = open();
    Child<QAction>(w, "portAction3")->trigger();
    EXPECT_EQ(w.portNumber(), 3);
    EXPECT_TRUE(Child<QAction>(w, "portAction3")->isChecked());
    EXPECT_FALSE(Child<QAction>(w, "portAction1")->isChecked() ||
                 Child<QAction>(w, "portAction2")->isChecked() ||
                 Child<QAction>(w, "portAction4")->isChecked());
    // An independent checkable QAction would switch itself off on a second trigger and leave no
    // port marked.
    Child<QAction>(w, "portAction3")->trigger(); // a second click keeps it chosen
    EXPECT_TRUE(Child<QAction>(w, "portAction3")->isChecked());
    EXPECT_EQ(w.portNumber(), 3);
}

TEST_F(Commands, CtrlAltGChangesNothingVisible) {
    MainWindow& w = open();
    const QPixmap before = w.grab();
    for (int i = 0; i < 3; ++i) {
        // isHidden() reads the widget's own flag, while isVisible() also depends on its parents.
        // The panel stays invisible, so isVisible() would not reveal which of the two is switched
        // on.
        const bool imageShown = !Child<QLabel>(w, "pollLimitImage")->isHidden();
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_NE(!Child<QLabel>(w, "pollLimitImage")->isHidden(), imageShown);
        EXPECT_EQ(Child<QComboBox>(w, "pollLimitList")->isHidden(),
                  !Child<QLabel>(w, "pollLimitImage")->isHidden());
        EXPECT_FALSE(Child<QFrame>(w, "pollLimitPanel")->isVisible());
    }
    // Three presses, an odd number, leave image and list swapped compared with the start, and
    // still the window must look the same. QImage compares by pixel, while QPixmap has no such
    // operator.
    EXPECT_EQ(w.grab().toImage(), before.toImage());
    EXPECT_EQ(Child<QComboBox>(w, "pollLimitList")->currentText(), "230");
}

TEST_F(Commands, AboutBoxFromItsToolButtonNamesTheVersionTheLicenceAndTheFolders) {
    MainWindow& w = open();
    QString details;
    // Queued before the click because opening the box blocks inside click() until it is closed.
    // The timer fires in the dialog's own event loop, reads the labels and rejects the dialog;
    // without that the test would hang. The captured locals outlive it, since click() returns only
    // afterwards.
    QTimer::singleShot(0, &w, [&] {
        EXPECT_TRUE(Child<QDialog>(w, "aboutDialog")->isVisible());
        details = Child<QLabel>(w, "productLabel")->text() + "\n" + Child<QLabel>(w, "detailsLabel")->text();
        Child<QDialog>(w, "aboutDialog")->reject();
    });
    Child<QToolButton>(w, "aboutButton")->click();
    EXPECT_FALSE(Child<QDialog>(w, "aboutDialog")->isVisible());
    EXPECT_EQ(Child<QDialog>(w, "aboutDialog")->windowTitle(), "About Lowband");
    EXPECT_TRUE(details.contains(kVersion)) << details.toStdString();
    EXPECT_TRUE(details.contains("GNU General Public License")) << details.toStdString();
    EXPECT_TRUE(details.contains(QString::fromStdString(settingsFile().string()))) << details.toStdString();
}

// Every command of the menus says in the status bar what it does, in the language in force.
TEST_F(Commands, EveryMenuCommandHasAStatusTipInBothLanguages) {
    MainWindow& w = open();
    // The strings merely label failures. The language itself changes through languageAction at the
    // end of each pass, so the first pass runs in whatever language the window starts with.
    for (const char* language : {"english", "chinese"}) {
        for (const char* menu : {"fileMenu", "editMenu", "programMenu", "helpMenu"}) {
            for (QAction* item : Child<QMenu>(w, menu)->actions()) {
                if (item->isSeparator() || item->menu() != nullptr || !item->isVisible()) {
                    continue;
                }
                EXPECT_FALSE(item->statusTip().isEmpty()) << language << ": " << item->objectName().toStdString();
            }
        }
        EXPECT_NE(Child<QAction>(w, "readAction")->statusTip().toStdString(), w.texts().text("read"));
        Child<QAction>(w, "languageAction")->trigger();
    }
}

TEST_F(Commands, HelpMenuListsTheShortcutsTheMenusHaveInTheLanguageInForce) {
    MainWindow& w = open();
    const QStringList items = [&] {
        QStringList names;
        for (QAction* item : Child<QMenu>(w, "helpMenu")->actions()) {
            names << item->objectName();
        }
        return names;
    }();
    // The empty string is the separator, which has no object name.
    EXPECT_EQ(items, (QStringList{"shortcutsAction", "manualAction", "", "aboutAction"}));
    EXPECT_EQ(Child<QAction>(w, "manualAction")->shortcut(), QKeySequence(QKeySequence::HelpContents));
    for (const char* language : {"english", "chinese"}) {
        QStringList rows;
        QTimer::singleShot(0, &w, [&] {
            auto* table = Child<QTableWidget>(w, "shortcutsTable");
            for (int row = 0; row < table->rowCount(); ++row) {
                rows << table->item(row, 0)->text() + "=" + table->item(row, 1)->text();
            }
            Child<QDialog>(w, "shortcutsDialog")->reject();
        });
        Child<QAction>(w, "shortcutsAction")->trigger();
        // Captions carry mnemonics in two styles, and the order matters: "X(&F)" first loses the
        // whole bracket and becomes "X", then "&File" loses its ampersand. Removing '&' first
        // would leave "X(F)".
        const QString file = QString::fromStdString(w.texts().text("LFile")).remove(QRegularExpression("\\(&.\\)")).remove('&');
        const QString open = QString::fromStdString(w.texts().text("open")).remove(QRegularExpression("\\(&.\\)")).remove('&').remove("...");
        EXPECT_TRUE(rows.contains(file + " > " + open + "=" + QKeySequence("Ctrl+O").toString(QKeySequence::NativeText)))
            << language << ": " << rows.join("; ").toStdString();
        // filter() matches substrings, but "Ctrl+Shift+Z" does not contain "Ctrl+Z", so a row with
        // that key would not raise the count.
        EXPECT_TRUE(rows.filter("Ctrl+Z").size() == 1) << language << ": undo listed once";
        Child<QAction>(w, "languageAction")->trigger();
    }
}

} // namespace
} // namespace lowband
