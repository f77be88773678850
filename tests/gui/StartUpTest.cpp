// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/qt/SplashScreen.h"
#include "app/qt/ToolIcons.h"
#include "app/qt/WindowGeometryStore.h"
#include "radio/RadioImage.h"
#include "settings/IniFile.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace lowband {
namespace {

using StartUp = MainWindowFixture;

TEST_F(StartUp, EmptyTableDefaultSettingsBandM1AndCom1) {
    MainWindow& w = open();
    // Row 0 and column 0 are the headings, so the cells start at 1. The row labels have two
    // digits: 1 is shown as "01", 16 as "16".
    for (int row = 1; row <= 16; ++row) {
        EXPECT_EQ(shownCell(0, row), QString("%1").arg(row, 2, 10, QChar('0')));
        for (int column = 1; column <= 6; ++column) {
            EXPECT_EQ(cell(column, row), "") << column << "," << row;
        }
    }
    EXPECT_TRUE(w.channelTableEmpty());
    EXPECT_EQ(Child<QComboBox>(w, "timeOutList")->currentText(), "180s");
    EXPECT_EQ(Child<QComboBox>(w, "beepList")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(w, "squelchList")->currentText(), "4");
    EXPECT_EQ(Child<QComboBox>(w, "monitorList")->currentIndex(), 3);
    EXPECT_EQ(Child<QComboBox>(w, "batterySaveList")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(w, "bandwidthList")->currentIndex(), 0);
    EXPECT_EQ(w.screen().settings, FunctionSettings{});
    EXPECT_EQ(Child<QComboBox>(w, "bandList")->currentText(), "M1:35-38.9875 MHz");
    EXPECT_EQ(w.screen().savedBandIndex, 0);
    EXPECT_EQ(w.portNumber(), 1);
    EXPECT_TRUE(Child<QAction>(w, "portAction1")->isChecked());
    // One negated "or" covers the three other ports: a check mark on any of them fails it.
    EXPECT_FALSE(Child<QAction>(w, "portAction2")->isChecked() ||
                 Child<QAction>(w, "portAction3")->isChecked() ||
                 Child<QAction>(w, "portAction4")->isChecked());
    EXPECT_EQ(w.bandLowEdgeText(), "150.00000");
    // isHidden() asks about the panel itself, whereas isVisible() would also be false because of a
    // hidden parent.
    EXPECT_TRUE(Child<QFrame>(w, "progressPanel")->isHidden());
    EXPECT_EQ(Child<QComboBox>(w, "pollLimitList")->currentText(), "230");

    RadioImage expected;
    clearImage(expected, 0);
    // Comparing the image as a whole also catches a value that no cell or list on the window
    // shows.
    EXPECT_EQ(w.image(), expected);
    // Starting with default settings must not put up a message box.
    EXPECT_TRUE(prompts.asked.empty());
}

// Every tool bar picture draws: the theme's, or the program's own from its
// resources (the offscreen platform has no theme, so these are the own ones).
TEST(ToolIcons, EveryToolHasAPictureThatDraws) {
    for (ToolIcon tool : {ToolIcon::New, ToolIcon::Open, ToolIcon::Save, ToolIcon::Print, ToolIcon::Read,
                          ToolIcon::Write, ToolIcon::Test, ToolIcon::About}) {
        const QImage picture = toolIcon(tool).pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull()) << static_cast<int>(tool);
        // A picture can be non-null and still fully transparent, so the pixels with some opacity
        // are counted. For 16 by 16 pixels the limit is 256 / 4 = 64, and at least 65 must be
        // painted.
        int painted = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                painted += picture.pixelColor(x, y).alpha() > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(painted, picture.width() * picture.height() / 4) << static_cast<int>(tool);
    }
}

// The icon of the desktop entry, from the program's resources: it draws.
TEST_F(StartUp, TheWindowHasTheApplicationIcon) {
    const MainWindow& w = open();
    EXPECT_FALSE(w.windowIcon().pixmap(32, 32).isNull());
}

TEST_F(StartUp, TextsOfTheLanguageFileAreOnTheWindow) {
    MainWindow& w = open();
    // "[*]" is Qt's place for the mark of unsaved changes. windowTitle() returns it as it was set,
    // so it belongs in the expected text.
    EXPECT_EQ(w.windowTitle().toStdString(), "Untitled[*] - " + w.texts().text("Caption"));
    EXPECT_EQ(Child<QMenu>(w, "fileMenu")->title().toStdString(), w.texts().text("LFile"));
    EXPECT_EQ(Child<QAction>(w, "readAction")->text().toStdString(), w.texts().text("read"));
    EXPECT_EQ(Child<QGroupBox>(w, "functionsGroup")->title().toStdString(), w.texts().text("Funcsetup"));
    EXPECT_EQ(Child<QLabel>(w, "statusText")->text().toStdString(), w.texts().text("Statebar"));
    EXPECT_EQ(Child<QComboBox>(w, "bandwidthList")->itemText(1).toStdString(), w.texts().text("MNarrow"));
    EXPECT_EQ(shownCell(0, 0), "CH");
    EXPECT_EQ(shownCell(3, 0).toStdString(), w.texts().text("RCtcss"));
    // The comparisons above take their expected side from texts() too, so they could also hold if
    // it handed back the bare keys. This one rules that out.
    EXPECT_NE(w.texts().text("Caption"), "Caption"); // the file was read
}

// Every control under its own name, where the window's design puts it.
TEST_F(StartUp, ControlsSitWhereTheDesignPutsThem) {
    MainWindow& w = open();
    struct Place {
        const char* name;
        QRect geometry;
    };
    // Geometry counts from the parent widget, not from the window, which is why the lists have
    // small coordinates.
    const Place places[] = {
        {"channelGrid", {6, 6, 461, 328}},       {"radioGroup", {472, 2, 203, 81}},
        {"functionsGroup", {473, 84, 203, 250}}, {"timeOutList", {90, 18, 101, 22}},
        {"bandwidthList", {90, 148, 101, 22}},   {"progressPanel", {48, 128, 392, 68}},
        {"pollLimitPanel", {28, 184, 156, 56}},  {"progressBar", {20, 36, 355, 9}},
    };
    for (const Place& place : places) {
        auto* control = w.findChild<QWidget*>(place.name);
        // Stops at a missing control, because the next line reads through the pointer.
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), place.geometry) << place.name;
    }
    EXPECT_EQ(Child<QComboBox>(w, "bandList")->y(), 34);
    // The width of the text depends on the font in use, so the list is measured against its
    // longest known need, the text plus 30 pixels, and not against a fixed number.
    EXPECT_GE(Child<QComboBox>(w, "bandList")->width(),
              Child<QComboBox>(w, "bandList")->fontMetrics().horizontalAdvance("M1:35-38.9875 MHz") + 30);
    EXPECT_EQ(grid()->parentWidget(), Child<QFrame>(w, "clientPanel"));
    const int menuHeight = Child<QMenuBar>(w, "menuBar")->height();
    // The height of the menu bar depends on font and style, so it is added to the fixed 405 pixels
    // below it: a bar of 21 pixels makes a window 426 high.
    EXPECT_EQ(w.size(), QSize(680, menuHeight + 405));
    EXPECT_EQ(Child<QFrame>(w, "progressPanel")->parentWidget(), Child<QFrame>(w, "clientPanel"));
    EXPECT_EQ(Child<QStatusBar>(w, "statusBar")->height(), 19);
    EXPECT_EQ(Child<QLabel>(w, "tableTitle")->height(), 22);
    EXPECT_EQ(Child<QToolBar>(w, "toolBar")->height(), 22);

    for (const char* name : {"bandList", "modelList", "timeOutList", "beepList", "squelchList", "monitorList",
                             "batterySaveList", "bandwidthList", "pollLimitList"}) {
        EXPECT_NE(w.findChild<QComboBox*>(name), nullptr) << name;
    }
    for (const char* name : {"newAction",
                             "openAction",
                             "saveAction",
                             "printAction",
                             "quitAction",
                             "printSeparator",
                             "quitSeparator",
                             "readAction",
                             "writeAction",
                             "testModeAction",
                             "testFrequenciesAction",
                             "portAction1",
                             "portAction2",
                             "portAction3",
                             "portAction4",
                             "toolBarAction",
                             "statusBarAction",
                             "languageAction",
                             "aboutAction",
                             "fileSeparator",
                             "printSeparator",
                             "testSeparator"}) {
        EXPECT_NE(w.findChild<QAction*>(name), nullptr) << name;
    }
    for (const char* name : {"newButton", "openButton", "saveButton", "printButton", "readButton",
                             "writeButton", "testModeButton", "aboutButton", "pollLimitButton"}) {
        EXPECT_NE(w.findChild<QToolButton*>(name), nullptr) << name;
    }
    for (int column = 0; column < 7; ++column) {
        // The seven widths add up to 448, which fits into the grid's 461 pixels without scrolling
        // sideways.
        EXPECT_EQ(grid()->columnWidth(column), (std::array{28, 80, 80, 70, 70, 60, 60})[column]);
    }
    for (int row = 0; row < 17; ++row) {
        EXPECT_EQ(grid()->rowHeight(row), 18);
    }
}

// The window opens at its designed size and shrinks to what its layouts need:
// the table gives up room and scrolls, the settings keep theirs. A larger
// window gives the room to the table, whose columns share it.
TEST_F(StartUp, TheTableTakesTheGrowthAndGivesUpRoomDownToTheLayoutsMinimum) {
    MainWindow& w = open();
    const int menuHeight = Child<QMenuBar>(w, "menuBar")->height();
    const QSize designed(680, 405 + menuHeight);
    EXPECT_EQ(w.sizeHint(), designed);
    // The window sets no minimum of its own making here: it must equal what the layouts ask for.
    EXPECT_EQ(w.minimumSize(), w.minimumSizeHint());
    // 680 / 2 + 50 is 390, so the window must be able to shrink below 390 pixels in width.
    EXPECT_LT(w.minimumSize().width(), designed.width() / 2 + 50);
    EXPECT_LE(w.minimumSize().height(), designed.height());

    w.resize(w.minimumSize());
    // Layouts settle through events, so sizes are read only after these have been handled.
    QApplication::processEvents();
    EXPECT_EQ(Child<QGroupBox>(w, "functionsGroup")->size(), QSize(203, 250));
    EXPECT_GT(grid()->width(), 0);
    EXPECT_LT(grid()->width(), 461);
    EXPECT_TRUE(grid()->horizontalScrollBar()->isVisible()) << "the rest of the table is a scroll away";

    // 400 wider and 300 higher than designed. The table must take all of it: 461 + 400 = 861 and
    // 328 + 300 = 628, while the settings group keeps 203 by 250.
    w.resize(1080, 705 + menuHeight);
    QApplication::processEvents();
    EXPECT_EQ(grid()->geometry().topLeft(), QPoint(6, 6));
    EXPECT_EQ(grid()->size(), QSize(861, 628));
    EXPECT_EQ(Child<QGroupBox>(w, "functionsGroup")->size(), QSize(203, 250));
    // QRect::right() is the last pixel inside, left + width - 1. In a panel 1080 wide the group
    // moves from 473 to 873 and ends at 873 + 203 - 1 = 1075, keeping its designed margin.
    EXPECT_EQ(Child<QGroupBox>(w, "functionsGroup")->geometry().right(),
              Child<QFrame>(w, "clientPanel")->width() - 5);
    EXPECT_EQ(grid()->columnWidth(0), 28);
    int columns = 0;
    for (int column = 0; column < 7; ++column) {
        columns += grid()->columnWidth(column);
    }
    // The designed 448 pixels plus the 400 gained: no pixel may be lost when the growth is divided
    // among the columns. The column of row labels stays at 28 and takes no share.
    EXPECT_EQ(columns, 28 + 80 + 80 + 70 + 70 + 60 + 60 + 400);
    EXPECT_GT(grid()->columnWidth(1), grid()->columnWidth(5));
    // Integer division: 300 / 17 is 17, so the last row must be at least 35 high. The 11 pixels
    // left over may go to any row.
    EXPECT_GE(grid()->rowHeight(16), 18 + 300 / 17);
    EXPECT_FALSE(grid()->horizontalScrollBar()->isVisible());
}

// The size and place of the window come back in the next run.
TEST_F(StartUp, SizeAndPlaceAreKeptInSetupIni) {
    MainWindow& w = open();
    w.resize(700, 500);
    QApplication::processEvents();
    w.storeGeometry();
    // Read while the window is still open, so the values come from storeGeometry() and not from
    // closing.
    const IniFile stored = IniFile::load(settingsFile());
    EXPECT_EQ(stored.value("window", "width"), "700");
    EXPECT_EQ(stored.value("window", "height"), "500");
    EXPECT_EQ(stored.value("window", "maximized"), "0");
    EXPECT_EQ(stored.value("setup", "language"), "english") << "the rest of setup.ini stays";
    closeWindow();

    // A new window on the same setup.ini, as in the next run of the program.
    MainWindow& again = open();
    EXPECT_EQ(again.size(), QSize(700, 500));
}

// A stored place that is off the screen now (another monitor, a smaller
// desktop) or larger than it is not used: the window opens whole on the screen.
TEST_F(StartUp, AStoredPlaceOffTheScreenIsNotUsed) {
    struct Case {
        const char* window;
    };
    // The first place lies past the lower right of the screen, the second ends at -900 + 700 =
    // -200, left of it, and the third starts on the screen but is too large for it.
    const Case cases[] = {
        {"left=5000\ntop=5000\nwidth=700\nheight=500\n"},
        {"left=-900\ntop=10\nwidth=700\nheight=500\n"},
        {"left=0\ntop=0\nwidth=3000\nheight=2000\n"},
    };
    for (const Case& c : cases) {
        // The file is written anew in each round, so nothing stored for the previous case is left
        // in it.
        writeSettings(std::string("[setup]\nFirst=1\nlanguage=english\n[window]\n") + c.window);
        MainWindow& w = open();
        // MainWindow has a screen() of its own, which hides the one of QWidget; the qualified call
        // reaches the monitor.
        const QRect screen = w.QWidget::screen()->availableGeometry();
        // The frame is compared, not the client area, so the title bar and borders must be on the
        // screen too.
        EXPECT_TRUE(screen.contains(w.frameGeometry())) << c.window;
        EXPECT_EQ(w.frameGeometry().center(), screen.center()) << c.window;
        closeWindow();
    }
}

// Where a stored place is kept and where the window moves: the screens' areas decide.
TEST(WindowPlacement, KeptWhenWholeOnAScreenElseCentredOnTheHomeScreen) {
    // Two monitors side by side: the second begins at x 1280, where the first one ends.
    const QList<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    const QRect home = screens.front();
    struct Case {
        QRect wanted;
        QRect placed;
    };
    // Traced: the third case would end at 1000 + 680 = 1680, past the first screen's 1280, so it
    // is centred at (1280 - 680) / 2 = 300 and (1024 - 424) / 2 = 300. The fifth is cut to 1280
    // wide and keeps its height, which gives y = (1024 - 848) / 2 = 88. The last grows to the
    // minimum of 371 by 424 and, still whole on the screen, keeps its corner.
    const Case cases[] = {
        {{100, 100, 680, 424}, {100, 100, 680, 424}},   // on the first screen
        {{1400, 50, 1000, 700}, {1400, 50, 1000, 700}}, // on the second
        {{1000, 50, 680, 424}, {300, 300, 680, 424}},   // across both: on none whole
        {{4000, 4000, 680, 424}, {300, 300, 680, 424}}, // a monitor that is gone
        {{0, 0, 1360, 848}, {0, 88, 1280, 848}},        // wider than the home screen
        {{10, 10, 200, 100}, {10, 10, 371, 424}},       // kept at least at the minimum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placedOnScreens(c.wanted, QSize(371, 424), screens, home), c.placed) << c.wanted.x();
    }
}

TEST_F(StartUp, HiddenAndUnavailableControls) {
    MainWindow& w = open();
    // isVisible() is also false for every control of a window not yet shown. The about button,
    // checked below as visible, proves that these are hidden by themselves.
    EXPECT_FALSE(Child<QComboBox>(w, "modelList")->isVisible());
    EXPECT_FALSE(Child<QComboBox>(w, "modelList")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(w, "modelList")->currentText(), "PGM");
    EXPECT_FALSE(Child<QLabel>(w, "modelLabel")->isVisible());
    EXPECT_TRUE(Child<QMenu>(w, "helpMenu")->menuAction()->isVisible());
    EXPECT_FALSE(Child<QToolButton>(w, "testModeButton")->isVisible());
    EXPECT_FALSE(Child<QToolButton>(w, "pollLimitButton")->isVisible());
    EXPECT_TRUE(Child<QToolButton>(w, "aboutButton")->isVisible());
    EXPECT_FALSE(Child<QFrame>(w, "pollLimitPanel")->isVisible());
    // A null result is expected here, so findChild() is called directly.
    EXPECT_EQ(w.findChild<QComboBox*>("toneCellEditor"), nullptr)
        << "the cell lists exist only while editing";
    EXPECT_TRUE(Child<QAction>(w, "newAction")->isEnabled());
    EXPECT_EQ(Child<QAction>(w, "newAction")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(Child<QAction>(w, "quitAction")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(Child<QAction>(w, "printAction")->shortcut(), QKeySequence("Ctrl+P"));
}

TEST(Splash, RowGrowsEachTickAndTheSplashClosesAtTick42) {
    SplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(400, 43));
    // At 40 ms a tick, the 42 ticks to the end take about 1.7 seconds when the timer drives them.
    EXPECT_EQ(splash.timer().interval(), 40);
    EXPECT_TRUE(splash.timer().isActive());
    EXPECT_FALSE(splash.mask().isEmpty());
    EXPECT_FALSE(splash.mask().contains(QPoint(0, 0))); // a rounded corner
    splash.show();
    for (int tick = 1; tick <= 41; ++tick) {
        // The ticks are made by hand. No event loop runs between them, so the timer cannot add one
        // and the count stays exact.
        splash.advance();
        ASSERT_EQ(Child<QLabel>(splash, "progressRow")->text().count('>'), tick);
    }
    // After 41 ticks the row is at its longest, 41 marks and the closing "=", and the splash is
    // still open.
    EXPECT_EQ(Child<QLabel>(splash, "progressRow")->text(), QString(41, '>') + "=");
    EXPECT_TRUE(splash.isVisible());
    // Tick 42 adds no mark: it closes the dialog as accepted and stops the timer.
    splash.advance();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_FALSE(splash.timer().isActive());
}

} // namespace
} // namespace lowband
