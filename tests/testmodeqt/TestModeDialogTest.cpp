// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedMainWindow.h"
#include "radio/RadioFingerprint.h"
#include "settings/FilledText.h"
#include "support/Child.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFolder.h"
#include "testmode/ServiceRecordStore.h"
#include "testmode/ServiceReport.h"
#include "testmode/TestModeRadioModel.h"
#include "testmode/qt/StepButtons.h"
#include "testmode/qt/TestModeController.h"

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

// Drives the test mode controller and its dialog through whole user courses and checks the result
// at both ends: enabling, texts and log lines in the dialog, and frames, port state and prompts
// outside it. A click only starts an exchange; the radio model's answers arrive when the virtual
// clock runs, so a test looks before or after runUntilIdle depending on which side of the answer
// it means. The fixture's window stands in for several collaborators of the controller at once and
// records the busy scopes it holds. The later fixture adds a record folder, which the controller
// writes and the tests read back through a store of their own.
struct Enabling {
    const char* control;
    bool enabled;
};

// The test command and its dialog on the virtual clock, against the in-process radio.
class TestModeDialogTest : public ::testing::Test {
protected:
    // The image starts as all 0xFF, so a slot that no test fills stays out of the channel list.
    // The band code is set alike in the image and in the radio. Item 2 is kept inverted: byte 0x28
    // is 40 and shows as 255 - 40 = 215, while item 0 shows its byte as it is.
    TestModeDialogTest() {
        texts.set("Caption", "Lowband main");
        image.bytes().fill(0xFF);
        image[RadioImage::kBandCodeAddress] = 0x01;
        radio.bandCode = 0x01;
        radio.memory[0x3F0] = 0x28; // item 2 shows 215
        radio.memory[0x3F7] = 100;  // item 0
        putTestChannel(1, {0x00, 0x00, 0x65, 0x03});
        putTestChannel(3, {0x00, 0x50, 0x12, 0x04});
    }

    // Slot n lies in block 32 + 2n, so slot 1 is block 34 and slot 3 is block 38. The four bytes
    // are BCD with the lowest digits first: 00 00 65 03 reads backwards as 03650000 and is listed
    // as 036.50000. The same bytes go in twice, at offsets 0 and 4, which gives equal Rx and Tx
    // frequencies.
    void putTestChannel(int slot, std::array<std::uint8_t, 4> frequency) {
        auto block = image.block(32 + 2 * slot);
        std::copy(frequency.begin(), frequency.end(), block.begin());
        std::copy(frequency.begin(), frequency.end(), block.begin() + 4);
    }

    TestModeDialog& dialog() { return controller.testDialog(); }

    template <typename T> T* widget(const char* name) { return Child<T>(dialog(), name); }

    // QPushButton::click does nothing on a disabled button, so a step taken in the wrong mode
    // shows up as a missing effect and not as an error here. Running the clock until idle
    // completes the exchange the click began, including any time-outs, without real waiting.
    void click(const char* button) {
        widget<QPushButton>(button)->click();
        clock.runUntilIdle();
    }

    QButtonGroup* adjustmentChoice() { return widget<QButtonGroup>("adjustmentChoice"); }

    // The button ids of the group are the item numbers, so an item is picked by number, whatever
    // its place or caption. The exchange is complete on return; tests that need a choice still
    // under way click the button themselves.
    void chooseItem(int item) {
        adjustmentChoice()->button(item)->click();
        clock.runUntilIdle();
    }

    // Test mode locks the tool bar alone, and only while it runs.
    bool toolBarLocked() const { return window.held == std::vector<BusyScope>{BusyScope::TestMode}; }
    // The list must be empty, so a scope left behind by any path out of test mode fails the check,
    // whichever scope it is.
    bool nothingLocked() const { return window.held.empty(); }

    void enterTestMode() {
        controller.enterTestMode();
        clock.runUntilIdle();
        ASSERT_TRUE(dialog().isVisible());
    }

    // isEnabled also counts the parents: a control in a disabled group reads as disabled even when
    // its own flag is set. An expected true therefore covers the enclosing group as well. Controls
    // left out of the list are not checked.
    void expectEnabling(const std::vector<Enabling>& expected) {
        for (const Enabling& e : expected) {
            // Looked up as a plain QWidget, because the names cover group boxes, buttons, lists
            // and bars alike.
            QWidget* control = dialog().findChild<QWidget*>(e.control);
            ASSERT_NE(control, nullptr) << e.control;
            EXPECT_EQ(control->isEnabled(), e.enabled) << e.control;
        }
    }

    // Splitting an empty log still gives one empty line, so last() is valid before anything has
    // been logged. For the same reason the line count is only useful as a difference between two
    // looks.
    QStringList logLines() { return widget<QPlainTextEdit>("log")->toPlainText().split('\n'); }

    // The order of the members matters: serial, radio and controller take references to what
    // stands above them, and members are destroyed in reverse, so the controller goes first while
    // its collaborators still exist.
    VirtualClock clock;
    ScriptedSerial serial{clock};
    TestModeRadioModel radio{clock, serial};
    ScriptedMainWindow window;
    // An alias and not a copy: what a test writes here is what the controller finds in the window.
    RadioImage& image = window.radioImage;
    LanguageTexts texts;
    ScriptedPrompts prompts = ScriptedPrompts::answeringUnscripted();
    QMainWindow mainWindow;
    // The window is the channel screen, the busy lock, the port choice and the poll limit.
    TestModeController controller{&mainWindow,           window, window, window, window, texts, prompts,
                                  kDefaultServiceString, serial, clock};
};

TEST_F(TestModeDialogTest, HasItsControlsWhereTheyBelong) {
    dialog().show(); // its layouts place the controls
    QApplication::processEvents();
    EXPECT_EQ(dialog().size(), QSize(475, 541)); // the designed size and the note below it
    EXPECT_LE(dialog().minimumSize().height(), 541);
    EXPECT_EQ(dialog().font().pixelSize(), 11);
    EXPECT_FALSE(dialog().windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(widget<QComboBox>("toneList")->count(), 40);
    EXPECT_EQ(widget<QComboBox>("toneList")->currentText(), "OFF");
    EXPECT_EQ(widget<QGroupBox>("adjustmentItems")->geometry(), QRect(14, 7, 427, 114));
    EXPECT_EQ(widget<QProgressBar>("valueBar")->maximum(), 255);
    EXPECT_EQ(widget<StepButtons>("stepButtons")->geometry(), QRect(275, 15, 46, 43));
    EXPECT_EQ(widget<QLabel>("valueLabel")->text(), "132");
    EXPECT_TRUE(widget<QPlainTextEdit>("log")->isReadOnly());
    EXPECT_EQ(adjustmentChoice()->button(3)->text().toStdString(), texts.text("NoiseClose"));
    // Items run down the columns: the fourth item opens the second column.
    EXPECT_GT(adjustmentChoice()->button(3)->x(), adjustmentChoice()->button(2)->x());
}

TEST_F(TestModeDialogTest, RefusesTestModeBeforeTheRadioHasBeenRead) {
    window.wasRead = false;
    controller.enterTestMode();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"LReaded"});
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Plain);
    EXPECT_EQ(serial.opens, 0);
    EXPECT_TRUE(nothingLocked());
}

TEST_F(TestModeDialogTest, AnsweringNoChangesNothing) {
    // The answer is tied to the key of the box, so it holds whenever that question comes up. The
    // other prompts are answered by the default script.
    prompts.answersByKey["MsgOnline"] = PromptAnswer::No;
    controller.enterTestMode();
    clock.runUntilIdle();
    EXPECT_EQ(serial.opens, 0);
    EXPECT_TRUE(nothingLocked());
}

TEST_F(TestModeDialogTest, PortThatCannotBeOpenedIsReportedAndTheToolBarComesBack) {
    serial.openSucceeds = false;
    controller.enterTestMode();
    clock.runUntilIdle();
    // The question comes before the attempt to open, so the error is the second box and its
    // details stand at index 1.
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgOnline", "MsgComError"}));
    EXPECT_EQ(prompts.asked[1].title, "Lowband main") << "one title for every box";
    EXPECT_NE(prompts.asked[1].detail.find("/dev/ttyUSB0"), std::string::npos);
    EXPECT_TRUE(nothingLocked());
    EXPECT_TRUE(serial.sent.empty());
}

TEST_F(TestModeDialogTest, EntryFillsTheChannelListAndOpensTheDialog) {
    controller.enterTestMode();
    // Looked at before the clock runs: the lock must be taken within the command itself, or the
    // tool bar would stay usable while the entry exchange is under way. The enterTestMode helper
    // runs the clock at once and would hide this.
    EXPECT_TRUE(toolBarLocked());
    clock.runUntilIdle();

    ASSERT_TRUE(dialog().isVisible());
    EXPECT_TRUE(dialog().isModal());
    const QComboBox* list = widget<QComboBox>("testChannelList");
    // Only slots 1 and 3 hold frequencies, so the rows close up: row 1 shows slot 3. The slot
    // number has to come from the entry, not from the row index.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "1  Rx:036.50000  Tx:036.50000");
    EXPECT_EQ(list->itemText(1), "3  Rx:041.25000  Tx:041.25000");
    EXPECT_EQ(list->currentIndex(), 0);
    // Ready, then opening.
    expectEnabling({{"channelGroup", true},
                    {"valueDisplay", true},
                    {"closeButton", true},
                    {"testChannelList", true},
                    {"toneList", true},
                    {"setButton", true},
                    {"fineAdjustButton", true},
                    {"finishButton", false},
                    {"adjustmentItems", false},
                    {"valueBar", false},
                    {"stepButtons", false},
                    {"backButton", false}});
}

TEST_F(TestModeDialogTest, ModesFollowTheCourseOfAnAdjustment) {
    enterTestMode();

    click("setButton");
    EXPECT_EQ(logLines().last().toStdString(), texts.text("MsgoperatingSuccess"));
    expectEnabling({{"fineAdjustButton", true}, {"setButton", true}});

    click("fineAdjustButton");
    EXPECT_EQ(logLines().last().toStdString(), texts.text("Turning"));
    expectEnabling({{"adjustmentItems", true},
                    {"backButton", true},
                    {"testChannelList", false},
                    {"toneList", false},
                    {"fineAdjustButton", false},
                    {"setButton", false}});

    chooseItem(2);
    EXPECT_EQ(widget<QProgressBar>("valueBar")->value(), 215);
    EXPECT_EQ(widget<QLabel>("valueLabel")->text(), "215");
    EXPECT_EQ(logLines().last().toStdString(), texts.text("Power"));
    EXPECT_TRUE(widget<QRadioButton>("transmitIndicator")->isChecked());
    expectEnabling({{"valueBar", true},
                    {"stepButtons", true},
                    {"finishButton", true},
                    {"toneList", false},
                    {"adjustmentItems", false},
                    {"backButton", false}});

    // Clicked directly, not through click(), which expects a QPushButton and would run the clock.
    // The value must still read 215 until the radio has answered; only then does it become 216.
    widget<QToolButton>("stepUpButton")->click();
    EXPECT_EQ(widget<QLabel>("valueLabel")->text(), "215"); // the radio has not answered yet
    clock.runUntilIdle();
    EXPECT_EQ(widget<QLabel>("valueLabel")->text(), "216");
    EXPECT_EQ(widget<QProgressBar>("valueBar")->value(), 216);
    EXPECT_EQ(logLines().last(), "216");
    QTest::keyClick(widget<StepButtons>("stepButtons"), Qt::Key_Down); // the arrow keys step as the arrows do
    clock.runUntilIdle();
    EXPECT_EQ(widget<QLabel>("valueLabel")->text(), "215");
    QTest::keyClick(widget<StepButtons>("stepButtons"), Qt::Key_Up);
    clock.runUntilIdle();
    EXPECT_EQ(widget<QLabel>("valueLabel")->text(), "216");

    click("finishButton");
    EXPECT_EQ(logLines().last().toStdString(), texts.text("ValueStored"));
    // No item remains checked after a finish, so the same item can be chosen again as a fresh
    // choice.
    EXPECT_EQ(adjustmentChoice()->checkedId(), -1);
    EXPECT_TRUE(widget<QRadioButton>("receiveIndicator")->isChecked());
    expectEnabling({{"testChannelList", true},
                    {"toneList", true},
                    {"adjustmentItems", true},
                    {"backButton", true},
                    {"setButton", false},
                    {"fineAdjustButton", false},
                    {"valueBar", false},
                    {"stepButtons", false},
                    {"finishButton", false}});

    click("backButton");
    expectEnabling({{"testChannelList", true},
                    {"toneList", true},
                    {"setButton", true},
                    {"fineAdjustButton", true},
                    {"adjustmentItems", false},
                    {"valueBar", false},
                    {"stepButtons", false},
                    {"backButton", false}});

    click("closeButton");
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(nothingLocked());
    EXPECT_FALSE(serial.isOpen());
    // Closing the dialog has to undo the whole entry: the lock is given back, the port closed and
    // the link idle. The single prompt shows that nothing along the normal course raised a further
    // box.
    EXPECT_EQ(controller.link().linkState(), TestModeLink::Idle);
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgOnline"});
}

TEST_F(TestModeDialogTest, ChoosingTheFrequencyTrimAlsoLocksTheChannelListButAnotherItemAfterFinishDoesNot) {
    enterTestMode();
    click("fineAdjustButton");
    chooseItem(0);
    // Fine adjustment has already locked the channel list, and choosing item 0 must keep it
    // locked. After the finish the list is free again, and item 1 leaves it so; the enabled step
    // buttons prove that the second choice really took effect.
    expectEnabling({{"testChannelList", false}});
    click("finishButton");
    chooseItem(1);
    expectEnabling({{"testChannelList", true}, {"stepButtons", true}});
    EXPECT_FALSE(widget<QRadioButton>("receiveIndicator")->isChecked());
}

TEST_F(TestModeDialogTest, SecondEntryKeepsTheLogAndTheToneAndOpensAgain) {
    enterTestMode();
    widget<QComboBox>("toneList")->setCurrentIndex(39);
    click("setButton");
    click("closeButton");
    // Counted after the close, so a line written while leaving belongs to the first entry. The
    // single line added later must then come from the second Set alone, which shows that entering
    // again neither clears the log nor writes to it.
    const int linesAfterFirst = static_cast<int>(logLines().size());

    enterTestMode();
    click("setButton");
    EXPECT_EQ(widget<QComboBox>("toneList")->currentText(), "250.3");
    EXPECT_EQ(static_cast<int>(logLines().size()), linesAfterFirst + 1);
    EXPECT_EQ(radio.frames.back(), (Frame{0x4B, 0x11, 0x01}));
    // The tone chosen in the first entry is sent again without being touched: 0x25 0x03 carries
    // the digits of 250.3. It is the frame before the last one.
    EXPECT_EQ(radio.frames[radio.frames.size() - 2], (Frame{0x53, 0x25, 0x03}));
}

TEST_F(TestModeDialogTest, EmptyChannelListShowsTheNoTestChannelBoxForSetAndFineAdjust) {
    image.bytes().fill(0xFF);
    // The fill also wipes the band code set by the fixture, so it is put back to match the radio.
    // Without it the image would differ in more than its missing test channels.
    image[RadioImage::kBandCodeAddress] = 0x01;
    enterTestMode();
    const std::size_t framesBefore = radio.frames.size();
    click("setButton");
    click("fineAdjustButton");
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgOnline", "NoTestFrenq", "NoTestFrenq"}));
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::Plain);
    // An unchanged frame count shows that both commands stop at the box, before anything goes to
    // the radio.
    EXPECT_EQ(radio.frames.size(), framesBefore);
}

TEST_F(TestModeDialogTest, ATimeOutShowsTheErrorDisablesTheDialogAndClosesItAfterTheLeaving) {
    enterTestMode();
    // Silenced only after the entry, so that the entry succeeds and the time-out falls in the Set
    // exchange. One click() then runs through the time-out, the error box and the leaving, and the
    // checks below see the final state.
    radio.silent = true;
    click("setButton");

    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgOnline", "connError"}));
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked[1].title, "Lowband main");
    expectEnabling({{"channelGroup", false},
                    {"adjustmentItems", false},
                    {"valueDisplay", false},
                    {"finishButton", false},
                    {"backButton", false},
                    {"closeButton", false}});
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(nothingLocked());
    EXPECT_FALSE(serial.isOpen());
}

TEST_F(TestModeDialogTest, AChoiceWhileAnotherRunsIsHeldBackAndTheGroupKeepsTheRunningItem) {
    enterTestMode();
    click("fineAdjustButton");
    const std::size_t framesBefore = radio.frames.size();
    adjustmentChoice()->button(2)->click();
    // The clock has not run since the first click, so item 2 is still being chosen. Qt has already
    // moved the check mark to item 5 by itself, and the dialog has to move it back to the running
    // item.
    adjustmentChoice()->button(5)->click();
    EXPECT_EQ(adjustmentChoice()->checkedId(), 2);
    clock.runUntilIdle();
    EXPECT_EQ(logLines().last().toStdString(), texts.text("Power"));
    EXPECT_EQ(radio.frames.size(), framesBefore + 8); // channel, 4 preamble, 2 opening, value: one Choose
    // The value frame carries 0x28, the inverted byte of the shown 215, so the exchange that ran
    // was that of item 2.
    EXPECT_EQ(radio.frames.back(), (Frame{0x42, 0x28}));
}

TEST_F(TestModeDialogTest, TheTestCommandDuringAnEntryIsIgnored) {
    // The second call arrives while the first entry is still waiting for the clock. One question
    // and the frame count of a single entry show that it neither asked nor sent anything.
    controller.enterTestMode();
    controller.enterTestMode();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgOnline"});
    EXPECT_EQ(radio.frames.size(), 48u);
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(TestModeDialogTest, EscapeDoesNotCloseTheDialog) {
    enterTestMode();
    // QDialog answers the Escape key with reject(), while close() is the path of the window
    // system. Both are tried, since leaving by either would skip the exchange that closeButton
    // starts.
    dialog().reject();
    dialog().close();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(serial.isOpen());
}

class ServiceRecordDialogTest : public TestModeDialogTest {
protected:
    ServiceRecordDialogTest() { controller.recordServiceIn(folder.path()); }

    // Copies the bytes in the radio's own form, as the record keeps them. Item 2 at 215 is the
    // byte 40 here; shownAlignment turns it back.
    AlignmentValues radioAlignment() const {
        AlignmentValues values{};
        std::copy_n(radio.memory.begin() + RadioImage::kAlignmentAddress, values.size(), values.begin());
        return values;
    }
    // Takes the band code from the model, so the expected fingerprint follows the radio under
    // test.
    std::vector<std::uint8_t> radioIdentification() const {
        return {0x50, 0x4C, 0x42, 0x34, 0x37, radio.bandCode, 0x00, 0x00};
    }

    TestFolder folder{"i22-dialog"};
    ServiceRecordStore store{folder.path()};
};

TEST_F(ServiceRecordDialogTest, TheNoteAndEveryFinishGoIntoTheRecordAndANewEntryStartsWithoutThem) {
    enterTestMode();
    // isVisibleTo asks whether the label itself is hidden relative to the dialog, apart from
    // whether the dialog is on screen.
    EXPECT_FALSE(widget<QLabel>("serviceComparison")->isVisibleTo(&dialog())) << "no earlier record";
    QTest::keyClicks(widget<QPlainTextEdit>("serviceNote"), "WO-5: squelch opens late");
    click("fineAdjustButton");
    chooseItem(2);
    widget<QToolButton>("stepUpButton")->click();
    clock.runUntilIdle();
    click("finishButton");
    click("closeButton");

    const std::vector<ServiceSession> sessions = store.list();
    ASSERT_EQ(sessions.size(), 1u);
    const ServiceSession& session = sessions[0];
    EXPECT_EQ(session.note, "WO-5: squelch opens late");
    EXPECT_TRUE(session.ended);
    ASSERT_EQ(session.stores.size(), 1u);
    EXPECT_EQ(
        session.stores[0],
        (ServiceStore{2, 216, 255 - 216, widget<QComboBox>("testChannelList")->itemText(0).toStdString(),
                      "OFF", session.stores[0].at}));
    // The model's memory is read here after the finish, so this holds only while a finish leaves
    // that memory as it was at entry. finalAlignment, in contrast, has moved to 216.
    EXPECT_EQ(session.entryAlignment, radioAlignment());
    EXPECT_EQ(shownAlignment(session.finalAlignment, 2), 216);
    EXPECT_EQ(session.fingerprint, radioFingerprint(radioIdentification(), radioAlignment()));

    enterTestMode();
    EXPECT_TRUE(widget<QPlainTextEdit>("serviceNote")->toPlainText().isEmpty());
}

TEST_F(ServiceRecordDialogTest, TheEntrySaysWhenTheRadioWasLastAlignedAndWhichValuesDiffer) {
    // An earlier session left the battery alarm at 200; the radio shows 215 now.
    ServiceSession earlier =
        ServiceSession::begin(radioIdentification(), "COM1", radioAlignment(), 1798200000);
    // Shown value and radio byte go together: 200 is stored as 255 - 200 = 55. The rest of the
    // alignment equals the radio's, so item 2 is the one difference the entry can report.
    earlier.stored(2, 200, 55, 1798200060);
    // Ended 120 seconds after the beginning. This end time, 12:02:00, is the one the comparison
    // text names, not the start or the time of the store.
    earlier.end(earlier.finalAlignment, 1798200120);
    store.save(earlier);

    enterTestMode();
    QLabel* comparison = widget<QLabel>("serviceComparison");
    EXPECT_TRUE(comparison->isVisibleTo(&dialog()));
    EXPECT_EQ(comparison->text().toStdString(),
              fillPlaceholders(texts.text("ServiceLastDiffers"),
                               {localTimeText("2026-12-25T12:02:00Z"), texts.text("Power") + " 200 -> 215"}));
    click("closeButton");
    // The earlier record and this entry: a session is kept even when no item was finished in it.
    EXPECT_EQ(store.list().size(), 2u);
}

} // namespace
} // namespace lowband::testing
