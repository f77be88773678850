#include "MainWindowFixture.h"

#include "app/qt/TFAboutEM.h"
#include "radio/RadioImage.h"
#include "support/ChannelRow.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace lowband {
namespace {

using Commands = MainWindowFixture;

// A window with a programmed channel, changed settings, band M3 in force and
// bytes in the alignment blocks.
void Fill(TForm1& w) {
    testing::SetChannelRow(w.screen().table, 2, {"44.50000", "44.50000", "67.0", "OFF", "YES", "NO"});
    w.screen().settings.timeOut = 2;
    w.screen().settings.squelch = 9;
    w.screen().selectBand(2);
    w.screen().savedBandIndex = 2;
    w.image().block(127)[3] = 0x5A;
    w.image().block(10)[0] = 0x11;
    w.showScreen();
}

TEST_F(Commands, NewAnsweredNoChangesNothing) {
    TForm1& w = open();
    Fill(w);
    const ScreenModel screen = w.screen();
    const RadioImage image = w.image();
    prompts.answers = {PromptAnswer::No};
    w.N2->trigger();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"NewSure"});
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::QuestionYesNo);
    EXPECT_EQ(prompts.asked[0].title, w.caption());
    EXPECT_EQ(w.screen(), screen);
    EXPECT_EQ(w.image(), image);
    EXPECT_EQ(w.CBTTime->currentIndex(), 2);
}

TEST_F(Commands, NewAnsweredYesClearsTableSettingsAndImageButKeepsBandAndAlignment) {
    TForm1& w = open();
    Fill(w);
    RadioImage expected = w.image();
    ClearImage(expected, 0);
    prompts.answers = {PromptAnswer::Yes};
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"NewSure"});
    EXPECT_TRUE(w.checkTableEmpty());
    EXPECT_EQ(shownCell(3, 2), "");
    EXPECT_EQ(w.screen().settings, FunctionSettings{});
    EXPECT_EQ(w.CBTTime->currentText(), "180s");
    EXPECT_EQ(w.CBNoise->currentText(), "4");
    EXPECT_EQ(w.CBFrenq->currentIndex(), 2);
    EXPECT_EQ(w.image(), expected);
    EXPECT_EQ(w.image().block(127)[3], 0x5A);
}

struct ViewToggle {
    const char* action;
    const char* control;
};

class ViewCommands : public MainWindowFixture, public ::testing::WithParamInterface<ViewToggle> {};

TEST_P(ViewCommands, TogglingTwiceRestoresControlAndCheckMark) {
    TForm1& w = open();
    auto* action = w.findChild<QAction*>(GetParam().action);
    auto* control = w.findChild<QWidget*>(GetParam().control);
    ASSERT_TRUE(action && control);
    const int gridTop = w.Panel1->mapTo(&w, QPoint()).y();
    ASSERT_TRUE(action->isChecked());
    action->trigger();
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(action->isChecked());
    QApplication::sendPostedEvents(); // the layout moves the rest
    if (control == w.CoolBar1) {
        EXPECT_LT(w.Panel1->mapTo(&w, QPoint()).y(), gridTop); // the rest moves up
    }
    action->trigger();
    QApplication::sendPostedEvents();
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(w.Panel1->mapTo(&w, QPoint()).y(), gridTop);
}

INSTANTIATE_TEST_SUITE_P(Toggles, ViewCommands,
                         ::testing::Values(ViewToggle{"N19", "CoolBar1"}, ViewToggle{"N20", "StatusBar1"}));

TEST_F(Commands, BusyLockDisablesAndReleasesTheWindow) {
    TForm1& w = open();
    w.screen().table.setCell(1, 1, "36.50000");
    w.screen().table.setCell(3, 1, "OFF");
    w.showScreen();
    clickCell(3, 1);
    ASSERT_TRUE(w.CBCTCSS->isVisible());
    w.CBCTCSS->setCurrentIndex(w.CBCTCSS->findText("67.0"));
    w.BusyLockApply();
    EXPECT_FALSE(w.CBCTCSS->isVisible()); // an open in-cell list is closed, its choice kept
    EXPECT_EQ(cell(3, 1), "67.0");
    EXPECT_TRUE(w.panel6->isVisible());
    for (QWidget* control :
         std::initializer_list<QWidget*>{w.ToolBar1, w.GroupBox1, w.GroupBox2, w.StrGrid}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    for (QMenu* menu : {w.N1, w.N10, w.N15, w.N7, w.N16}) {
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
    }
    // No command of a locked menu runs from its shortcut.
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(prompts.asked.empty());

    w.BusyLockRelease();
    EXPECT_FALSE(w.panel6->isVisible());
    EXPECT_TRUE(w.N2->isEnabled());
    EXPECT_FALSE(w.N18->isEnabled() && !w.N18->isVisible());
    for (QWidget* control :
         std::initializer_list<QWidget*>{w.ToolBar1, w.GroupBox1, w.GroupBox2, w.StrGrid}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    for (QMenu* menu : {w.N1, w.N10, w.N15, w.N7}) { // N16 is hidden, and Qt keeps hidden actions disabled
        EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
    }
}

TEST_F(Commands, PortMenuMovesTheCheckMark) {
    TForm1& w = open();
    w.COM31->trigger();
    EXPECT_EQ(w.PortNumber(), 3);
    EXPECT_TRUE(w.COM31->isChecked());
    EXPECT_FALSE(w.COM11->isChecked() || w.COM21->isChecked() || w.COM41->isChecked());
    w.COM31->trigger(); // a second click keeps it chosen
    EXPECT_TRUE(w.COM31->isChecked());
    EXPECT_EQ(w.PortNumber(), 3);
}

TEST_F(Commands, CtrlAltGChangesNothingVisible) {
    TForm1& w = open();
    const QPixmap before = w.grab();
    for (int i = 0; i < 3; ++i) {
        const bool imageShown = !w.Image1->isHidden();
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_NE(!w.Image1->isHidden(), imageShown);
        EXPECT_EQ(w.ComboBox2->isHidden(), !w.Image1->isHidden());
        EXPECT_FALSE(w.Panel3->isVisible());
    }
    EXPECT_EQ(w.grab().toImage(), before.toImage());
    EXPECT_EQ(w.ComboBox2->currentText(), "230");
}

TEST_F(Commands, AboutBoxFromToolButton10) {
    TForm1& w = open();
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
        shown = w.FAboutEM->isVisible();
        w.FAboutEM->Button1->click();
    });
    w.ToolButton10->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w.FAboutEM->isVisible());
    EXPECT_EQ(w.FAboutEM->windowTitle(), "About...");
    EXPECT_EQ(w.FAboutEM->size(), QSize(383, 119));
}

} // namespace
} // namespace lowband
