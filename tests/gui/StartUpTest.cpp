#include "MainWindowFixture.h"

#include "app/qt/TFLogin.h"
#include "radio/RadioImage.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace lowband {
namespace {

using StartUp = MainWindowFixture;

TEST_F(StartUp, EmptyTableDefaultSettingsBandM1AndCom1) {
    TForm1& w = open();
    for (int row = 1; row <= 16; ++row) {
        EXPECT_EQ(shownCell(0, row), QString("%1").arg(row, 2, 10, QChar('0')));
        for (int column = 1; column <= 6; ++column) {
            EXPECT_EQ(cell(column, row), "") << column << "," << row;
        }
    }
    EXPECT_TRUE(w.checkTableEmpty());
    EXPECT_EQ(w.CBTTime->currentText(), "180s");
    EXPECT_EQ(w.CBVolue->currentIndex(), 0);
    EXPECT_EQ(w.CBNoise->currentText(), "4");
    EXPECT_EQ(w.CBL->currentIndex(), 3);
    EXPECT_EQ(w.CBPower->currentIndex(), 0);
    EXPECT_EQ(w.CBWN->currentIndex(), 0);
    EXPECT_EQ(w.screen().settings, FunctionSettings{});
    EXPECT_EQ(w.CBFrenq->currentText(), "M1:35-38.9875 MHz");
    EXPECT_EQ(w.screen().savedBandIndex, 0);
    EXPECT_EQ(w.PortNumber(), 1);
    EXPECT_TRUE(w.COM11->isChecked());
    EXPECT_FALSE(w.COM21->isChecked() || w.COM31->isChecked() || w.COM41->isChecked());
    EXPECT_EQ(w.bandLowEdgeText(), "150.00000");
    EXPECT_TRUE(w.panel6->isHidden());
    EXPECT_EQ(w.ComboBox2->currentText(), "230");

    RadioImage expected;
    ClearImage(expected, 0);
    EXPECT_EQ(w.image(), expected);
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(StartUp, TextsOfTheLanguageFileAreOnTheWindow) {
    TForm1& w = open();
    EXPECT_EQ(w.windowTitle().toStdString(), w.texts().text("Caption"));
    EXPECT_EQ(w.N1->title().toStdString(), w.texts().text("LFile"));
    EXPECT_EQ(w.N11->text().toStdString(), w.texts().text("read"));
    EXPECT_EQ(w.GroupBox2->title().toStdString(), w.texts().text("Funcsetup"));
    EXPECT_EQ(w.StatusPanel->text().toStdString(), w.texts().text("Statebar"));
    EXPECT_EQ(w.CBWN->itemText(1).toStdString(), w.texts().text("MNarrow"));
    EXPECT_EQ(shownCell(0, 0), "CH");
    EXPECT_EQ(shownCell(3, 0).toStdString(), w.texts().text("RCtcss"));
    EXPECT_NE(w.texts().text("Caption"), "Caption"); // the file was read
}

// Every control under its own name, where the window's design puts it.
TEST_F(StartUp, ControlsSitWhereTheDesignPutsThem) {
    TForm1& w = open();
    struct Place {
        const char* name;
        QRect geometry;
    };
    const Place places[] = {
        {"StrGrid", {6, 6, 461, 328}},      {"GroupBox1", {472, 2, 203, 81}},
        {"GroupBox2", {473, 84, 203, 250}}, {"timeOut", {90, 18, 101, 22}},
        {"bandwidth", {90, 148, 101, 22}},  {"panel6", {48, 176, 392, 68}},
        {"Panel3", {28, 184, 156, 56}},     {"ProgressBar1", {20, 36, 355, 9}},
    };
    for (const Place& place : places) {
        auto* control = w.findChild<QWidget*>(place.name);
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), place.geometry) << place.name;
    }
    EXPECT_EQ(w.CBFrenq->y(), 34);
    EXPECT_GE(w.CBFrenq->width(), w.CBFrenq->fontMetrics().horizontalAdvance("M1:35-38.9875 MHz") + 30);
    EXPECT_EQ(w.StrGrid->parentWidget(), w.Panel1);
    EXPECT_EQ(w.CBCTCSS->parentWidget(), w.Panel1);
    EXPECT_EQ(w.Panel1->parentWidget()->size(), QSize(680, 405));
    EXPECT_EQ(w.StatusBar1->height(), 19);
    EXPECT_EQ(w.Panel2->height(), 22);
    EXPECT_EQ(w.ToolBar1->height(), 22);

    for (const char* name : {"CBFrenq", "CBType", "timeOut", "beep", "squelch", "monitor", "batterySave",
                             "bandwidth", "CBCTCSS", "ComboBox1", "ComboBox2"}) {
        EXPECT_NE(w.findChild<QComboBox*>(name), nullptr) << name;
    }
    for (const char* name : {"N2",  "N3",  "N4",  "N5",          "N6",          "N8",          "N9",    "N11",
                             "N12", "N13", "N14", "COM11",       "COM21",       "COM31",       "COM41", "N19",
                             "N20", "N21", "N18", "ToolButton8", "ToolButton9", "ToolButton11"}) {
        EXPECT_NE(w.findChild<QAction*>(name), nullptr) << name;
    }
    for (const char* name : {"ToolButton1", "ToolButton2", "ToolButton3", "ToolButton4", "ToolButton5",
                             "ToolButton6", "ToolButton7", "ToolButton10", "ToolButton12"}) {
        EXPECT_NE(w.findChild<QToolButton*>(name), nullptr) << name;
    }
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(w.StrGrid->columnWidth(column), (std::array{28, 80, 80, 70, 70, 60, 60})[column]);
    }
    for (int row = 0; row < 17; ++row) {
        EXPECT_EQ(w.StrGrid->rowHeight(row), 18);
    }
    EXPECT_EQ(w.CBCTCSS->count(), 206);
    EXPECT_EQ(w.CBCTCSS->maxVisibleItems(), 20);
}

TEST_F(StartUp, HiddenAndUnavailableControls) {
    TForm1& w = open();
    EXPECT_FALSE(w.CBType->isVisible());
    EXPECT_FALSE(w.CBType->isEnabled());
    EXPECT_EQ(w.CBType->currentText(), "PGM");
    EXPECT_FALSE(w.Label1->isVisible());
    EXPECT_FALSE(w.N16->menuAction()->isVisible());
    EXPECT_FALSE(w.ToolButton7->isVisible());
    EXPECT_FALSE(w.ToolButton12->isVisible());
    EXPECT_TRUE(w.ToolButton10->isVisible());
    EXPECT_FALSE(w.Panel3->isVisible());
    EXPECT_FALSE(w.CBCTCSS->isVisible());
    EXPECT_FALSE(w.ComboBox1->isVisible());
    EXPECT_TRUE(w.N2->isEnabled());
    EXPECT_EQ(w.N2->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(w.N6->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(w.N5->shortcut(), QKeySequence("Ctrl+P"));
}

TEST(Splash, RowGrowsEachTickAndTheSplashClosesAtTick42) {
    TFLogin splash;
    EXPECT_EQ(splash.size(), QSize(400, 43));
    EXPECT_EQ(splash.Timer1->interval(), 40);
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_FALSE(splash.mask().isEmpty());
    EXPECT_FALSE(splash.mask().contains(QPoint(0, 0))); // a rounded corner
    splash.show();
    for (int tick = 1; tick <= 41; ++tick) {
        splash.Timer1Timer();
        ASSERT_EQ(splash.Label1->text().count('>'), tick);
    }
    EXPECT_EQ(splash.Label1->text(), QString(41, '>') + "=");
    EXPECT_TRUE(splash.isVisible());
    splash.Timer1Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_FALSE(splash.Timer1->isActive());
}

} // namespace
} // namespace lowband
