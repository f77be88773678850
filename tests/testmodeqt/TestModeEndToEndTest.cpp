// SPDX-License-Identifier: GPL-3.0-or-later
// Test mode against lowband-radio on a pseudo-terminal: the main window from
// Read to a finished adjustment to Close, and lowband-cli align for every item.
#include "e2e_link/EventLoopWait.h"
#include "e2e_link/RadioEmulatorProcess.h"
#include "files/ChannelDataFile.h"
#include "gui/MainWindowFixture.h"
#include "radio/ValueEncodings.h"
#include "support/Child.h"
#include "support/CliRunFixture.h"
#include "testmode/AlignmentExchanges.h"
#include "testmode/qt/StepButtons.h"
#include "testmode/qt/TestFrequencyDialog.h"
#include "testmode/qt/TestModeDialog.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <regex>

namespace lowband {
namespace {

using testing::RadioEmulatorProcess;
using testing::runEventLoopUntil;

// Runs test mode against a real emulator process over a pseudo-terminal, once through the main
// window and then through the align command. The window tests click a control and run the event
// loop until the dialog shows the effect, with this limit in milliseconds for each wait. The
// command tests run the program to its end and read its output. What the radio kept is checked in
// the emulator's saved memory or its frame log, and the emulator has to be stopped before either
// is read.
constexpr int kWaitMs = 20000;

// The emulator's memory after it has saved it (on leaving test mode, and on exit).
RadioImage savedMemory(RadioEmulatorProcess& radio, const std::string& file) {
    // The stop must come first, since the file gets its last save on exit; loading earlier could
    // find an old file or none. The emulator is gone afterwards, so this belongs at the end of a
    // test.
    radio.stop();
    return ChannelDataFile::load(file);
}

class TestModeEndToEnd : public MainWindowFixture {
protected:
    // Gives a path in the fixture's own folder, so files of different tests do not meet.
    std::string file(const char* name) const { return (dir_.path() / name).string(); }

    // The window with COM1 mapped to the emulator's pty.
    MainWindow& openOn(const RadioEmulatorProcess& radio) {
        // The settings have to be written before open(), because the window takes its port mapping
        // from them. The emulator's path differs from run to run and so cannot be a fixed setting.
        writeSettings("[setup]\nFirst=1\nlanguage=english\n[ports]\nCOM1=" + radio.path() + "\n");
        return open();
    }

    // Works on the window that openOn has opened, so openOn has to run first.
    void trigger(const char* action) { Child<QAction>(*form, action)->trigger(); }

    void readRadio() {
        prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
        trigger("readAction");
        // The read goes on in the event loop after the action returns. Waiting for radioWasRead
        // matters because test mode is refused until then.
        ASSERT_TRUE(runEventLoopUntil([&] { return form->radioWasRead(); }, kWaitMs));
    }
};

TEST_F(TestModeEndToEnd, MainWindowReadsAdjustsFinishesAndClosesAndTheRadioKeepsTheValue) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--save", QString::fromStdString(file("radio.dat"))});
    MainWindow& w = openOn(radio);
    // The dialog is already a child of the window while hidden, so the pointers taken here stay
    // good for the whole course.
    TestModeDialog& dialog = *Child<TestModeDialog>(w, "testModeDialog");
    QPushButton* finishButton = Child<QPushButton>(dialog, "finishButton");
    QProgressBar* valueBar = Child<QProgressBar>(dialog, "valueBar");
    // Reads the log afresh at each call, because the waits below call it again and again until the
    // expected line appears.
    const auto lastLog = [&] {
        return Child<QPlainTextEdit>(dialog, "log")->toPlainText().split('\n').last().toStdString();
    };
    QToolBar* toolBar = Child<QToolBar>(w, "toolBar");
    ASSERT_TRUE(Child<QAction>(w, "testModeAction")->isEnabled());

    // Tried before any read on purpose: the answer is the notice LReaded, and this box stays first
    // in the list of keys checked at the end.
    prompts.answers = {PromptAnswer::Ok};
    trigger("testModeAction");
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"LReaded"});

    readRadio();

    prompts.answers = {PromptAnswer::Yes};
    trigger("testModeAction");
    // Checked before the wait, so the lock must be in place as soon as the command returns, not
    // only once the dialog is up.
    EXPECT_FALSE(toolBar->isEnabled());
    ASSERT_TRUE(runEventLoopUntil([&] { return dialog.isVisible(); }, kWaitMs));
    EXPECT_TRUE(Child<QMenu>(w, "programMenu")->menuAction()->isEnabled())
        << "test mode locks the tool bar alone";
    ASSERT_GT(Child<QComboBox>(dialog, "testChannelList")->count(), 0);

    Child<QPushButton>(dialog, "setButton")->click();
    ASSERT_TRUE(
        runEventLoopUntil([&] { return lastLog() == w.texts().text("MsgoperatingSuccess"); }, kWaitMs));
    Child<QPushButton>(dialog, "fineAdjustButton")->click();
    ASSERT_TRUE(
        runEventLoopUntil([&] { return Child<QGroupBox>(dialog, "adjustmentItems")->isEnabled(); }, kWaitMs));
    Child<QRadioButton>(dialog, "adjustmentItem0")->click();
    ASSERT_TRUE(
        runEventLoopUntil([&] { return Child<StepButtons>(dialog, "stepButtons")->isEnabled(); }, kWaitMs));
    const int shown = valueBar->value();
    // Leaves room for two steps: from 253 the bar still reaches 255. From 254 the second step
    // would stay at the limit, and the wait for shown + 2 would run into its time limit.
    ASSERT_LT(shown, 254);
    for (int step = 1; step <= 2; ++step) {
        Child<QToolButton>(dialog, "stepUpButton")->click();
        // The bar moves when the radio has answered, so each step is awaited before the next
        // click. A click during a running exchange might not count as a step of its own.
        ASSERT_TRUE(runEventLoopUntil([&] { return valueBar->value() == shown + step; }, kWaitMs));
    }
    EXPECT_EQ(Child<QLabel>(dialog, "valueLabel")->text(), QString::number(shown + 2));
    finishButton->click();
    // A disabled Finish button marks the end of the storing exchange; the log and the Close button
    // are used only after that.
    ASSERT_TRUE(runEventLoopUntil([&] { return !finishButton->isEnabled(); }, kWaitMs));
    EXPECT_EQ(lastLog(), w.texts().text("ValueStored"));
    Child<QPushButton>(dialog, "closeButton")->click();
    ASSERT_TRUE(runEventLoopUntil([&] { return !dialog.isVisible(); }, kWaitMs));

    EXPECT_TRUE(toolBar->isEnabled());
    EXPECT_EQ(prompts.keys(),
              (std::vector<std::string>{"LReaded", "MsgoperatingSuccess", "MsgOnline"}));
    const std::size_t address = RadioImage::kAlignmentAddress + adjustItemOf(0).valueIndex;
    // Item 0 is kept as shown, so the saved byte is compared with the shown value directly. An
    // inverted item would need 255 minus the value.
    EXPECT_EQ(savedMemory(radio, file("radio.dat"))[address], shown + 2);
}

TEST_F(TestModeEndToEnd, TestFrequenciesOpenFromTheMenuOnTheImage) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    MainWindow& w = openOn(radio);
    readRadio();

    trigger("testFrequenciesAction");
    TestFrequencyDialog& dialog = *Child<TestFrequencyDialog>(w, "testFrequencyDialog");
    ASSERT_TRUE(dialog.isVisible());
    // A copy of the whole image, not a reference, so the last check can tell whether opening and
    // cancelling changed anything.
    const RadioImage before = w.image();
    // Row 1 belongs to slot 1, whose frequency is the first four bytes of block 34. The expected
    // text is formed from the image and so follows whatever the emulator holds.
    EXPECT_EQ(Child<QTableWidget>(dialog, "frequencyGrid")->item(1, 1)->text().toStdString(),
              bcdToCellText(before.block(34).first<4>()));
    Child<QPushButton>(dialog, "cancelButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(w.image(), before);
}

// lowband-cli align against the emulator.
class AlignCommandEndToEnd : public testing::CliRunFixture {};

// The parameter is the item number.
class AlignEveryItem : public AlignCommandEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(AlignEveryItem, StepsFinishesAndTheRadioKeepsItsForm) {
    const int item = GetParam();
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--save", QString::fromStdString(file("radio.dat"))});
    // Steps down by two from whatever value the emulator starts with; the test takes that value
    // from the output and does not assume it.
    const testing::CliRun r = cli({"align", "--port", QString::fromStdString(radio.path()), "--item",
                                   QString::number(item), "--step", "-2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The matches point into r.out, so r has to outlive them.
    std::smatch shownMatch, finishedMatch;
    ASSERT_TRUE(std::regex_search(r.out, shownMatch,
                                  std::regex("item " + std::to_string(item) + " \\(.*\\): (\\d+)\n")))
        << r.out;
    ASSERT_TRUE(std::regex_search(r.out, finishedMatch, std::regex("finished at (\\d+)"))) << r.out;
    const int shown = std::stoi(shownMatch[1]);
    const int finished = std::stoi(finishedMatch[1]);
    // Stepping stops at 0: a shown 1 ends at 0, not at -1.
    EXPECT_EQ(finished, std::max(shown - 2, 0));

    const AdjustItemInfo& info = adjustItemOf(item);
    // The output gives shown values while the memory holds the radio's form. An inverted item
    // shown as 215 finishes at 213 and is saved as 255 - 213 = 42; any other item is saved as 213.
    const int radioForm = info.inverted ? 255 - finished : finished;
    EXPECT_EQ(savedMemory(radio, file("radio.dat"))[RadioImage::kAlignmentAddress + info.valueIndex],
              radioForm);
}

// Range leaves out its upper end, so the items run from 0 to kAdjustItemCount - 1, and a newly
// added item is covered without a change here.
INSTANTIATE_TEST_SUITE_P(Items, AlignEveryItem, ::testing::Range(0, kAdjustItemCount));

TEST_F(AlignCommandEndToEnd, ShowLeavesTheValueAndValueStepsToIt) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--save", QString::fromStdString(file("radio.dat"))});
    const QString port = QString::fromStdString(radio.path());
    const testing::CliRun shown = cli({"align", "--port", port, "--item", "1", "--show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // Showing must not end in a finish, which is the step that stores a value. The same emulator
    // then serves the second run, so the first run also has to leave test mode properly.
    EXPECT_EQ(shown.out.find("finished"), std::string::npos);

    const testing::CliRun set =
        cli({"align", "--port", port, "--item", "1", "--value", "77", "--channel", "2", "--tone", "250.3"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.out.find("finished at 77"), std::string::npos) << set.out;
    // Item 1 is not inverted, so the byte is the 77 given on the command line.
    EXPECT_EQ(
        savedMemory(radio, file("radio.dat"))[RadioImage::kAlignmentAddress + adjustItemOf(1).valueIndex],
        77);
}

struct LimitStepCase {
    int item;
    std::uint8_t radioByte; // the item's byte of the alignment values
    // Signed as on the command line: negative steps lower the shown value, also for an inverted
    // item, whose byte then rises.
    int steps;
    int valueFrames; // the Choose frame, one per step, the Finish frame: all with the limit value
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const LimitStepCase& c, std::ostream* os) {
    *os << "{item " << c.item << ", byte " << int{c.radioByte} << ", step " << std::showpos << c.steps
        << std::noshowpos << "}";
}

class AlignStepAtTheLimit : public AlignCommandEndToEnd,
                            public ::testing::WithParamInterface<LimitStepCase> {};

TEST_P(AlignStepAtTheLimit, SendsTheLimitValueAgainForEveryStep) {
    const LimitStepCase& c = GetParam();
    const AdjustItemInfo& info = adjustItemOf(c.item);
    {
        // This emulator only supplies a complete default image through the read command. The block
        // ends it before the second one starts with the changed image.
        RadioEmulatorProcess first(LOWBAND_BIN_DIR, {});
        ASSERT_EQ(cli({"read", "--port", QString::fromStdString(first.path()), "-o", "default.dat"}).exitCode,
                  0);
    }
    RadioImage memory = ChannelDataFile::load(file("default.dat"));
    // Only the item's own byte is moved to its limit; the rest stays a valid image the emulator
    // can load.
    memory[RadioImage::kAlignmentAddress + info.valueIndex] = c.radioByte;
    ChannelDataFile::save(file("start.dat"), memory);

    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", QString::fromStdString(file("start.dat")),
                                                 "--log", QString::fromStdString(file("frames.log"))});
    const testing::CliRun r = cli({"align", "--port", QString::fromStdString(radio.path()), "--item",
                                   QString::number(c.item), "--step", QString::number(c.steps)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Stopped before the log is opened, so that the log is complete when its lines are counted.
    radio.stop();

    std::ifstream log(file("frames.log"));
    // A log line counts when it begins with the item's letter and the limit byte. Bytes are parted
    // by one space, so the two spaces after the value keep longer frames with the same beginning
    // out of the count.
    const std::string valueFrame = byteToHex(info.letter) + " " + byteToHex(c.radioByte) + "  ";
    int frames = 0;
    for (std::string line; std::getline(log, line);) {
        frames += line.starts_with(valueFrame) ? 1 : 0;
    }
    EXPECT_EQ(frames, c.valueFrames) << valueFrame << "\n" << r.out;
}

// The expected count is one Choose, one frame per step and one Finish: a single step gives 3 and
// two steps give 4. Item 2 is inverted, so its byte 0x00 shows as 255 and a step up has nowhere to
// go.
INSTANTIATE_TEST_SUITE_P(Limits, AlignStepAtTheLimit,
                         ::testing::Values(LimitStepCase{1, 0x00, -1, 3},   // RF power at 0, down
                                           LimitStepCase{0, 0xFF, +2, 4},   // frequency trim at 255, up twice
                                           LimitStepCase{2, 0x00, +1, 3})); // battery alarm shown 255, up

TEST_F(AlignCommandEndToEnd, WrongBandFailsWithTheBandError) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--band-code", "F5"});
    const testing::CliRun r =
        cli({"align", "--port", QString::fromStdString(radio.path()), "--item", "0", "--show"});
    // Exit code 1 stands for a failure met while talking to the radio, as against 2 for a wrong
    // command line. The message must name the band code that was found.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("F5"), std::string::npos) << r.err;
}

TEST_F(AlignCommandEndToEnd, WrongCommandLinesAreRefusedBeforeAnyPortIsOpened) {
    // In order: no port, an item outside the range, a tone that is not in the list, and two
    // options that exclude each other. Apart from the fault under test the arguments are valid, so
    // the refusal can be put down to that one.
    for (const QStringList& args :
         {QStringList{"align", "--item", "0"}, QStringList{"align", "--port", "/dev/null", "--item", "9"},
          QStringList{"align", "--port", "/dev/null", "--item", "0", "--tone", "66.6"},
          QStringList{"align", "--port", "/dev/null", "--item", "0", "--show", "--step", "1"}}) {
        const testing::CliRun r = cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_THAT(r.err, ::testing::EndsWith(" See lowband-cli help align.\n"));
    }
}

} // namespace
} // namespace lowband
