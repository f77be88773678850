/*
 * Drives the radio's test mode from the menu command to the closing of its dialog, with a model
 * radio behind a scripted serial port. The command goes to the controller, which asks the main
 * window's state through the host callbacks, opens the port and shows the dialog; button clicks
 * then become frames that the model answers. Exchanges advance when the virtual clock is run, so
 * the helpers click and then run it until idle. Tests that look at a state in between leave that
 * second step out or do it later.
 */
#include "support/ScriptedPrompts.h"
#include "testmode/TestModeRadioModel.h"
#include "testmode/qt/TestModeController.h"
#include "testmode/qt/UpDownButtons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace lowband::testing {
namespace {

// One row of a table that says which control, by object name, should be enabled at a given moment.
struct Enabling {
    const char* control;
    bool enabled;
};

// The test command and its dialog on the virtual clock, against the in-process radio.
class TFtestTest : public ::testing::Test {
protected:
    // Filling the image with 0xFF leaves its test channels empty, so just the two put in below
    // show up in the list. The band code is set alike in the image and in the radio.
    TFtestTest() {
        image.bytes().fill(0xFF);
        image[RadioImage::kBandCodeAddress] = 0x01;
        radio.bandCode = 0x01;
        // 0x28 is 40, and 255 - 40 = 215: this item is shown inverted, so the byte and the number
        // on the dialog differ.
        radio.memory[0x3F0] = 0x28; // item 2 shows 215
        radio.memory[0x3F7] = 100;  // item 0
        putTestChannel(1, {0x00, 0x00, 0x65, 0x03});
        putTestChannel(3, {0x00, 0x50, 0x12, 0x04});
    }

    // Slot n lies in block 32 + 2n, so slots 1 and 3 use blocks 34 and 38. The same four bytes are
    // written as receive and then as transmit frequency. They hold two decimal digits each, last
    // pair first: 00 50 12 04 reads 04 12 50 00 and is listed as 041.25000.
    void putTestChannel(int slot, std::array<std::uint8_t, 4> frequency) {
        auto block = image.block(32 + 2 * slot);
        std::copy(frequency.begin(), frequency.end(), block.begin());
        std::copy(frequency.begin(), frequency.end(), block.begin() + 4);
    }

    // The callbacks are in the order of the host's fields. The first reads radioWasRead when it is
    // called, so a test can change the flag after the controller has been built.
    TestModeHost host() {
        return {[this] { return radioWasRead; },
                [] { return std::string("Lowband main"); },
                [this](bool on) { toolBarEnabled = on; },
                [] { return 230; },
                [] { return std::string("/dev/ttyUSB0"); },
                [] { return std::string("M1:35-38.9875 MHz"); },
                [] { return std::string("150.00000"); }};
    }

    TFtest& dialog() { return controller.testDialog(); }

    // A name that is not found is reported with EXPECT, because the ASSERT macros need a function
    // that returns void.
    template <typename T> T* widget(const char* name) {
        T* found = dialog().findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void click(const char* button) {
        widget<QPushButton>(button)->click();
        // Running the clock until idle lets the whole exchange finish, including a time-out and
        // the leaving that follows it.
        clock.runUntilIdle();
    }

    void chooseItem(int item) {
        // The button's id in the group is the item number.
        dialog().RGItems->button(item)->click();
        clock.runUntilIdle();
    }

    // Takes the normal way in: the question is answered by the prompts' default and the entry
    // exchange runs to its end before the dialog is looked at.
    void enterTestMode() {
        controller.N13Click();
        clock.runUntilIdle();
        ASSERT_TRUE(dialog().isVisible());
    }

    // Controls left out of the table are not checked. isEnabled() is also false for a child of a
    // disabled parent, so the states are those the user would meet.
    void expectEnabling(const std::vector<Enabling>& expected) {
        for (const Enabling& e : expected) {
            QWidget* control = dialog().findChild<QWidget*>(e.control);
            ASSERT_NE(control, nullptr) << e.control;
            EXPECT_EQ(control->isEnabled(), e.enabled) << e.control;
        }
    }

    // The newest log entry is the last line. An empty log still gives one empty line, so last()
    // has something to return.
    QStringList logLines() { return widget<QPlainTextEdit>("Memo1")->toPlainText().split('\n'); }

    // The order of the members matters: serial needs the clock, the radio needs both, and the
    // controller, which is handed references to most of them, comes last and so is destroyed
    // first.
    VirtualClock clock;
    ScriptedSerial serial{clock};
    TestModeRadioModel radio{clock, serial};
    RadioImage image;
    LanguageTexts texts;
    ScriptedPrompts prompts = ScriptedPrompts::answeringUnscripted();
    bool radioWasRead = true;
    bool toolBarEnabled = true;
    QMainWindow mainWindow;
    TestModeController controller{&mainWindow, host(), image, texts, prompts, clock, serial};
};

TEST_F(TFtestTest, HasItsControlsWhereTheyBelong) {
    EXPECT_EQ(dialog().size(), QSize(475, 473));
    EXPECT_EQ(dialog().font().pixelSize(), 11);
    EXPECT_FALSE(dialog().windowFlags() & Qt::WindowCloseButtonHint);
    // OFF is one of the 40 entries, so the highest index, used further down, is 39.
    EXPECT_EQ(widget<QComboBox>("CBCtcss")->count(), 40);
    EXPECT_EQ(widget<QComboBox>("CBCtcss")->currentText(), "OFF");
    EXPECT_EQ(widget<QGroupBox>("RG")->geometry(), QRect(14, 7, 427, 114));
    EXPECT_EQ(widget<QProgressBar>("TrackBar1")->maximum(), 255);
    EXPECT_EQ(widget<UpDownButtons>("UpDown")->geometry(), QRect(275, 15, 46, 43));
    // This is the text before an item has been chosen; choosing one replaces it with the value
    // read from the radio.
    EXPECT_EQ(widget<QLabel>("Label7")->text(), "132");
    EXPECT_TRUE(widget<QPlainTextEdit>("Memo1")->isReadOnly());
    EXPECT_EQ(dialog().RGItems->button(3)->text(), "NoiseClose");
    // Items run down the columns: the fourth item opens the second column.
    EXPECT_GT(dialog().RGItems->button(3)->x(), dialog().RGItems->button(2)->x());
}

TEST_F(TFtestTest, RefusesTestModeBeforeTheRadioHasBeenRead) {
    // The refusal must come before anything else happens: a plain box, no attempt to open the port
    // and a tool bar left as it was.
    radioWasRead = false;
    controller.N13Click();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"LReaded"});
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Plain);
    EXPECT_EQ(serial.opens, 0);
    EXPECT_TRUE(toolBarEnabled);
}

TEST_F(TFtestTest, AnsweringNoChangesNothing) {
    // The question comes before the port is opened, so a No leaves no connection to undo.
    prompts.answersByKey["MsgOnline"] = PromptAnswer::No;
    controller.N13Click();
    clock.runUntilIdle();
    EXPECT_EQ(serial.opens, 0);
    EXPECT_TRUE(toolBarEnabled);
}

TEST_F(TFtestTest, PortThatCannotBeOpenedIsReportedAndTheToolBarComesBack) {
    serial.openSucceeds = false;
    controller.N13Click();
    clock.runUntilIdle();
    // The first box is the question, answered by default; the second reports the port, and its
    // detail has to name the device that the host callback gave.
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgOnline", "MsgComError"}));
    EXPECT_EQ(prompts.asked[1].title, kApplicationTitle);
    EXPECT_NE(prompts.asked[1].detail.find("/dev/ttyUSB0"), std::string::npos);
    // The command has turned the tool bar off by the time the port fails, so this failure path has
    // to turn it on again.
    EXPECT_TRUE(toolBarEnabled);
    EXPECT_TRUE(serial.sent.empty());
}

TEST_F(TFtestTest, EntryFillsTheChannelListAndOpensTheDialog) {
    controller.N13Click();
    // Checked before the clock runs: the tool bar is locked by the click itself and not at the end
    // of the entry.
    EXPECT_FALSE(toolBarEnabled);
    clock.runUntilIdle();

    ASSERT_TRUE(dialog().isVisible());
    EXPECT_TRUE(dialog().isModal());
    const QComboBox* list = widget<QComboBox>("CBFrenq");
    // Empty slots are skipped, and the number in the text is the slot, not the place in the list:
    // index 1 is channel 3.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "1  Rx:036.50000  Tx:036.50000");
    EXPECT_EQ(list->itemText(1), "3  Rx:041.25000  Tx:041.25000");
    EXPECT_EQ(list->currentIndex(), 0);
    // Ready, then opening.
    expectEnabling({{"GroupBox1", true},
                    {"Panel2", true},
                    {"Button1", true},
                    {"CBFrenq", true},
                    {"CBCtcss", true},
                    {"Bset", true},
                    {"BMicro", true},
                    {"Bfinish", false},
                    {"RG", false},
                    {"TrackBar1", false},
                    {"UpDown", false},
                    {"Bcancel", false}});
}

TEST_F(TFtestTest, ModesFollowTheCourseOfAnAdjustment) {
    enterTestMode();

    // Setting the channel leaves the mode as it is, so both buttons stay enabled for another set
    // or for the adjustment.
    click("Bset");
    EXPECT_EQ(logLines().last(), "MsgoperatingSuccess");
    expectEnabling({{"BMicro", true}, {"Bset", true}});

    // The item group opens while the channel and tone lists lock.
    click("BMicro");
    EXPECT_EQ(logLines().last(), "Turning");
    expectEnabling({{"RG", true},
                    {"Bcancel", true},
                    {"CBFrenq", false},
                    {"CBCtcss", false},
                    {"BMicro", false},
                    {"Bset", false}});

    // While an item is being adjusted the group and Bcancel are locked, so the way on is Bfinish.
    chooseItem(2);
    EXPECT_EQ(widget<QProgressBar>("TrackBar1")->value(), 215);
    EXPECT_EQ(widget<QLabel>("Label7")->text(), "215");
    EXPECT_EQ(logLines().last(), "Power");
    EXPECT_TRUE(widget<QRadioButton>("RadioButton2")->isChecked());
    expectEnabling({{"TrackBar1", true},
                    {"UpDown", true},
                    {"Bfinish", true},
                    {"CBCtcss", false},
                    {"RG", false},
                    {"Bcancel", false}});

    // The number follows the radio and not the click: it stays at 215 until the answer has come in
    // and then becomes 216.
    dialog().UpDown->upButton()->click();
    EXPECT_EQ(widget<QLabel>("Label7")->text(), "215"); // the radio has not answered yet
    clock.runUntilIdle();
    EXPECT_EQ(widget<QLabel>("Label7")->text(), "216");
    EXPECT_EQ(widget<QProgressBar>("TrackBar1")->value(), 216);
    EXPECT_EQ(logLines().last(), "216");
    QTest::keyClick(dialog().UpDown, Qt::Key_Down); // the arrow keys step as the arrows do
    clock.runUntilIdle();
    EXPECT_EQ(widget<QLabel>("Label7")->text(), "215");
    // Up, down and up again end at 216, which shows that a key press moves the value by one step,
    // as a click does.
    QTest::keyClick(dialog().UpDown, Qt::Key_Up);
    clock.runUntilIdle();
    EXPECT_EQ(widget<QLabel>("Label7")->text(), "216");

    click("Bfinish");
    EXPECT_EQ(logLines().last(), "Turning");
    // -1 means that no button is checked: finishing an item clears the choice.
    EXPECT_EQ(dialog().RGItems->checkedId(), -1);
    EXPECT_TRUE(widget<QRadioButton>("RadioButton1")->isChecked());
    // Unlike the state right after BMicro, the channel and tone lists are open here, so the
    // channel can be changed between two items.
    expectEnabling({{"CBFrenq", true},
                    {"CBCtcss", true},
                    {"RG", true},
                    {"Bcancel", true},
                    {"Bset", false},
                    {"BMicro", false},
                    {"TrackBar1", false},
                    {"UpDown", false},
                    {"Bfinish", false}});

    click("Bcancel");
    // These controls are back as they were on entry, before BMicro was clicked.
    expectEnabling({{"CBFrenq", true},
                    {"CBCtcss", true},
                    {"Bset", true},
                    {"BMicro", true},
                    {"RG", false},
                    {"TrackBar1", false},
                    {"UpDown", false},
                    {"Bcancel", false}});

    // Leaving undoes what the entry did: the port is closed, the tool bar is back and the link is
    // idle. The single prompt shows that no error box came up during the whole course.
    click("Button1");
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(toolBarEnabled);
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(controller.link().LinkState(), TestModeLink::Idle);
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgOnline"});
}

TEST_F(TFtestTest, ChoosingTheFrequencyTrimAlsoLocksTheChannelListButAnotherItemAfterFinishDoesNot) {
    enterTestMode();
    click("BMicro");
    chooseItem(0);
    // BMicro has locked the list already; choosing item 0 must leave it locked.
    expectEnabling({{"CBFrenq", false}});
    click("Bfinish");
    // Bfinish has opened the list, and choosing item 1 after that must not lock it again.
    chooseItem(1);
    expectEnabling({{"CBFrenq", true}, {"UpDown", true}});
    EXPECT_FALSE(widget<QRadioButton>("RadioButton1")->isChecked());
}

TEST_F(TFtestTest, SecondEntryKeepsTheLogAndTheToneAndOpensAgain) {
    enterTestMode();
    widget<QComboBox>("CBCtcss")->setCurrentIndex(39);
    click("Bset");
    click("Button1");
    // Counted after leaving, so the line expected on top of it belongs to the second visit.
    const int linesAfterFirst = static_cast<int>(logLines().size());

    enterTestMode();
    click("Bset");
    EXPECT_EQ(widget<QComboBox>("CBCtcss")->currentText(), "250.3");
    // One line more is the set command's own result: entering again neither clears the log nor
    // adds to it.
    EXPECT_EQ(static_cast<int>(logLines().size()), linesAfterFirst + 1);
    EXPECT_EQ(radio.frames.back(), (Frame{0x4B, 0x11, 0x01}));
    // The tone frame goes out just before the last one. Its bytes 0x25 0x03 carry the digits 2503
    // of the tone 250.3, kept from the first visit.
    EXPECT_EQ(radio.frames[radio.frames.size() - 2], (Frame{0x53, 0x25, 0x03}));
}

TEST_F(TFtestTest, EmptyChannelListShowsNoTestFrenqForSetAndFineAdjust) {
    // The two channels from the constructor are wiped before the entry, which is when the list is
    // filled. The fill also overwrites the band code, so that is put back.
    image.bytes().fill(0xFF);
    image[RadioImage::kBandCodeAddress] = 0x01;
    enterTestMode();
    // Taken after the entry, so its frames do not count; the two refused clicks must add none.
    const std::size_t framesBefore = radio.frames.size();
    click("Bset");
    click("BMicro");
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgOnline", "NoTestFrenq", "NoTestFrenq"}));
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::Plain);
    EXPECT_EQ(radio.frames.size(), framesBefore);
}

TEST_F(TFtestTest, ATimeOutShowsTheErrorDisablesTheDialogAndClosesItAfterTheLeaving) {
    enterTestMode();
    // The radio falls silent only after the entry has succeeded, so it is the set command that
    // runs into the time-out.
    radio.silent = true;
    click("Bset");

    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgOnline", "connError"}));
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked[1].title, "Lowband main");
    // The dialog is hidden by now, but the controls keep the disabled state they were given when
    // the error occurred.
    expectEnabling({{"GroupBox1", false},
                    {"RG", false},
                    {"Panel2", false},
                    {"Bfinish", false},
                    {"Bcancel", false},
                    {"Button1", false}});
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(toolBarEnabled);
    EXPECT_FALSE(serial.isOpen());
}

TEST_F(TFtestTest, AChoiceWhileAnotherRunsIsHeldBackAndTheGroupKeepsTheRunningItem) {
    enterTestMode();
    click("BMicro");
    const std::size_t framesBefore = radio.frames.size();
    // The clock is not run between these two clicks, so the choice of item 2 is still under way
    // when item 5 is clicked.
    dialog().RGItems->button(2)->click();
    dialog().RGItems->button(5)->click();
    EXPECT_EQ(dialog().RGItems->checkedId(), 2);
    clock.runUntilIdle();
    EXPECT_EQ(logLines().last(), "Power");
    // 1 + 4 + 2 + 1 = 8 frames make one choice; more would mean that the held-back item 5 had been
    // sent as well.
    EXPECT_EQ(radio.frames.size(), framesBefore + 8); // channel, 4 preamble, 2 opening, value: one Choose
    EXPECT_EQ(radio.frames.back(), (Frame{0x42, 0x28}));
}

TEST_F(TFtestTest, TheTestCommandDuringAnEntryIsIgnored) {
    controller.N13Click();
    controller.N13Click();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgOnline"});
    // 48 frames are one complete entry, so the second command neither asked again nor sent
    // anything.
    EXPECT_EQ(radio.frames.size(), 48u);
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(TFtestTest, EscapeDoesNotCloseTheDialog) {
    enterTestMode();
    // reject() is what a QDialog calls for the Escape key, and close() is what the window system's
    // close request leads to. Both are called directly; the port still being open shows that
    // neither began to leave test mode.
    dialog().reject();
    dialog().close();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(serial.isOpen());
}

} // namespace
} // namespace lowband::testing
