// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/qt/SplashScreen.h"
#include "radio/RadioImage.h"
#include "settings/IniFile.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace lowband {
namespace {

using StartUp = MainWindowFixture;

TEST_F(StartUp, EmptyTableDefaultSettingsBandM1AndCom1) {
    MainWindow& w = open();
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
    EXPECT_FALSE(Child<QAction>(w, "portAction2")->isChecked() ||
                 Child<QAction>(w, "portAction3")->isChecked() ||
                 Child<QAction>(w, "portAction4")->isChecked());
    EXPECT_EQ(w.bandLowEdgeText(), "150.00000");
    EXPECT_TRUE(Child<QFrame>(w, "progressPanel")->isHidden());
    EXPECT_EQ(Child<QComboBox>(w, "pollLimitList")->currentText(), "230");

    RadioImage expected;
    clearImage(expected, 0);
    EXPECT_EQ(w.image(), expected);
    EXPECT_TRUE(prompts.asked.empty());
}

// The icon of the desktop entry, from the program's resources: it draws.
TEST_F(StartUp, TheWindowHasTheApplicationIcon) {
    const MainWindow& w = open();
    EXPECT_FALSE(w.windowIcon().pixmap(32, 32).isNull());
}

TEST_F(StartUp, TextsOfTheLanguageFileAreOnTheWindow) {
    MainWindow& w = open();
    EXPECT_EQ(w.windowTitle().toStdString(), "Untitled[*] - " + w.texts().text("Caption"));
    EXPECT_EQ(Child<QMenu>(w, "fileMenu")->title().toStdString(), w.texts().text("LFile"));
    EXPECT_EQ(Child<QAction>(w, "readAction")->text().toStdString(), w.texts().text("read"));
    EXPECT_EQ(Child<QGroupBox>(w, "functionsGroup")->title().toStdString(), w.texts().text("Funcsetup"));
    EXPECT_EQ(Child<QLabel>(w, "statusText")->text().toStdString(), w.texts().text("Statebar"));
    EXPECT_EQ(Child<QComboBox>(w, "bandwidthList")->itemText(1).toStdString(), w.texts().text("MNarrow"));
    EXPECT_EQ(shownCell(0, 0), "CH");
    EXPECT_EQ(shownCell(3, 0).toStdString(), w.texts().text("RCtcss"));
    EXPECT_NE(w.texts().text("Caption"), "Caption"); // the file was read
}

// Every control under its own name, where the window's design puts it.
TEST_F(StartUp, ControlsSitWhereTheDesignPutsThem) {
    MainWindow& w = open();
    struct Place {
        const char* name;
        QRect geometry;
    };
    const Place places[] = {
        {"channelGrid", {6, 6, 461, 328}},       {"radioGroup", {472, 2, 203, 81}},
        {"functionsGroup", {473, 84, 203, 250}}, {"timeOutList", {90, 18, 101, 22}},
        {"bandwidthList", {90, 148, 101, 22}},   {"progressPanel", {48, 176, 392, 68}},
        {"pollLimitPanel", {28, 184, 156, 56}},  {"progressBar", {20, 36, 355, 9}},
    };
    for (const Place& place : places) {
        auto* control = w.findChild<QWidget*>(place.name);
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), place.geometry) << place.name;
    }
    EXPECT_EQ(Child<QComboBox>(w, "bandList")->y(), 34);
    EXPECT_GE(Child<QComboBox>(w, "bandList")->width(),
              Child<QComboBox>(w, "bandList")->fontMetrics().horizontalAdvance("M1:35-38.9875 MHz") + 30);
    EXPECT_EQ(grid()->parentWidget(), Child<QFrame>(w, "clientPanel"));
    EXPECT_EQ(Child<QComboBox>(w, "toneCellEditor")->parentWidget(), Child<QFrame>(w, "clientPanel"));
    EXPECT_EQ(Child<QFrame>(w, "clientPanel")->parentWidget()->size(), QSize(680, 405));
    EXPECT_EQ(Child<QStatusBar>(w, "statusBar")->height(), 19);
    EXPECT_EQ(Child<QLabel>(w, "tableTitle")->height(), 22);
    EXPECT_EQ(Child<QToolBar>(w, "toolBar")->height(), 22);

    for (const char* name :
         {"bandList", "modelList", "timeOutList", "beepList", "squelchList", "monitorList", "batterySaveList",
          "bandwidthList", "toneCellEditor", "yesNoCellEditor", "pollLimitList"}) {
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
        EXPECT_EQ(grid()->columnWidth(column), (std::array{28, 80, 80, 70, 70, 60, 60})[column]);
    }
    for (int row = 0; row < 17; ++row) {
        EXPECT_EQ(grid()->rowHeight(row), 18);
    }
    EXPECT_EQ(Child<QComboBox>(w, "toneCellEditor")->count(), 206);
    EXPECT_EQ(Child<QComboBox>(w, "toneCellEditor")->maxVisibleItems(), 20);
}

// The designed size is the least the window takes; a larger window gives the
// room to the table, whose columns share it, while the settings keep theirs.
TEST_F(StartUp, TheDesignedSizeIsTheMinimumAndTheTableTakesTheGrowth) {
    MainWindow& w = open();
    auto* client = Child<QWidget>(w, "clientArea");
    const int menuHeight = Child<QMenuBar>(w, "menuBar")->sizeHint().height();
    EXPECT_EQ(w.minimumSize(), QSize(680, 405 + menuHeight));
    w.resize(w.minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(client->size(), QSize(680, 405));
    EXPECT_EQ(grid()->geometry(), QRect(6, 6, 461, 328));

    w.resize(1080, 705 + menuHeight);
    QApplication::processEvents();
    EXPECT_EQ(grid()->geometry().topLeft(), QPoint(6, 6));
    EXPECT_EQ(grid()->size(), QSize(861, 628));
    EXPECT_EQ(Child<QGroupBox>(w, "functionsGroup")->size(), QSize(203, 250));
    EXPECT_EQ(Child<QGroupBox>(w, "functionsGroup")->geometry().right(),
              Child<QFrame>(w, "clientPanel")->width() - 5);
    EXPECT_EQ(grid()->columnWidth(0), 28);
    int columns = 0;
    for (int column = 0; column < 7; ++column) {
        columns += grid()->columnWidth(column);
    }
    EXPECT_EQ(columns, 28 + 80 + 80 + 70 + 70 + 60 + 60 + 400);
    EXPECT_GT(grid()->columnWidth(1), grid()->columnWidth(5));
    EXPECT_GE(grid()->rowHeight(16), 18 + 300 / 17);
}

// The size and place of the window come back in the next run.
TEST_F(StartUp, SizeAndPlaceAreKeptInSetupIni) {
    MainWindow& w = open();
    w.resize(900, 600);
    QApplication::processEvents();
    w.storeGeometry();
    const IniFile stored = IniFile::load(settingsFile());
    EXPECT_EQ(stored.value("window", "width"), "900");
    EXPECT_EQ(stored.value("window", "height"), "600");
    EXPECT_EQ(stored.value("window", "maximized"), "0");
    EXPECT_EQ(stored.value("setup", "language"), "english") << "the rest of setup.ini stays";
    form.reset();

    MainWindow& again = open();
    EXPECT_EQ(again.size(), QSize(900, 600));
}

TEST_F(StartUp, HiddenAndUnavailableControls) {
    MainWindow& w = open();
    EXPECT_FALSE(Child<QComboBox>(w, "modelList")->isVisible());
    EXPECT_FALSE(Child<QComboBox>(w, "modelList")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(w, "modelList")->currentText(), "PGM");
    EXPECT_FALSE(Child<QLabel>(w, "modelLabel")->isVisible());
    EXPECT_FALSE(Child<QMenu>(w, "helpMenu")->menuAction()->isVisible());
    EXPECT_FALSE(Child<QToolButton>(w, "testModeButton")->isVisible());
    EXPECT_FALSE(Child<QToolButton>(w, "pollLimitButton")->isVisible());
    EXPECT_TRUE(Child<QToolButton>(w, "aboutButton")->isVisible());
    EXPECT_FALSE(Child<QFrame>(w, "pollLimitPanel")->isVisible());
    EXPECT_FALSE(Child<QComboBox>(w, "toneCellEditor")->isVisible());
    EXPECT_FALSE(Child<QComboBox>(w, "yesNoCellEditor")->isVisible());
    EXPECT_TRUE(Child<QAction>(w, "newAction")->isEnabled());
    EXPECT_EQ(Child<QAction>(w, "newAction")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(Child<QAction>(w, "quitAction")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(Child<QAction>(w, "printAction")->shortcut(), QKeySequence("Ctrl+P"));
}

TEST(Splash, RowGrowsEachTickAndTheSplashClosesAtTick42) {
    SplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(400, 43));
    EXPECT_EQ(splash.timer().interval(), 40);
    EXPECT_TRUE(splash.timer().isActive());
    EXPECT_FALSE(splash.mask().isEmpty());
    EXPECT_FALSE(splash.mask().contains(QPoint(0, 0))); // a rounded corner
    splash.show();
    for (int tick = 1; tick <= 41; ++tick) {
        splash.advance();
        ASSERT_EQ(Child<QLabel>(splash, "progressRow")->text().count('>'), tick);
    }
    EXPECT_EQ(Child<QLabel>(splash, "progressRow")->text(), QString(41, '>') + "=");
    EXPECT_TRUE(splash.isVisible());
    splash.advance();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_FALSE(splash.timer().isActive());
}

} // namespace
} // namespace lowband
