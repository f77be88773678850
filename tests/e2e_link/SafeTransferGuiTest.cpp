// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's safe transfers against lowband-radio on a pty: the serial
// log, cancelling, the band question, a partial write, ports from the list of
// those present.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "app/qt/PortMenu.h"
#include "app/qt/SerialLogWindow.h"
#include "files/ChannelDataFile.h"
#include "gui/MainWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace lowband {
namespace {

using testing::RadioEmulatorProcess;
using testing::runEventLoopUntil;

// Drives the main window through reads and writes against a lowband-radio process and judges the
// outcome by the boxes shown, the serial log and the window's image. A test starts the radio
// first, because its pty path goes into the settings that the window reads when it opens. It then
// queues answers for the prompts, triggers an action and lets the event loop run until a box, a
// progress value or a number of logged frames appears. The fixture's `memory` is what the radio
// holds, and in the write tests also what the window sends.
class SafeTransferGuiTest : public MainWindowFixture {
protected:
    SerialLogWindow& serialLog() const { return *Child<SerialLogWindow>(*form, "serialLogWindow"); }
    // `memory` has its initializer run before this body, although it is declared last, so the file
    // is ready before a test starts its radio.
    SafeTransferGuiTest() { ChannelDataFile::save(path("radio.dat"), memory); }

    // The settings must be written before open(). `link` is raw INI text appended after the ports,
    // so it has to bring its own section header; left empty, the link options keep their defaults.
    MainWindow& openOn(const RadioEmulatorProcess& radio, const std::string& link = "") {
        writeSettings("[setup]\nFirst=1\nlanguage=english\n[ports]\nCOM1=" + radio.path() + "\n" + link);
        return open();
    }
    std::string path(const char* name) const { return (dir_.path() / name).string(); }
    QString qpath(const char* name) const { return QString::fromStdString(path(name)); }

    // Searches all the keys asked so far, not just the latest, so a box with the same key from an
    // earlier transfer would end the wait at once.
    bool waitForBox(const std::string& key, int timeoutMs = 15000) {
        return runEventLoopUntil(
            [&] {
                const auto keys = prompts.keys();
                return std::find(keys.begin(), keys.end(), key) != keys.end();
            },
            timeoutMs);
    }
    // Compares with >= because the value may pass `blocks` between two checks.
    bool progressAt(int blocks) {
        return runEventLoopUntil([&] { return Child<QProgressBar>(*form, "progressBar")->value() >= blocks; },
                                 10000);
    }
    bool windowUsable() const {
        return !Child<QFrame>(*form, "progressPanel")->isVisible() &&
               Child<QMenu>(*form, "programMenu")->menuAction()->isEnabled() && grid()->isEnabled();
    }
    // Bytes of the frames sent by the tool that begin with `first`.
    static int framesSent(const SerialLogWindow& log, std::uint8_t first) {
        // The result is a number of log lines: the tests pass 0x57 to count write frames and 0x52
        // to count read requests.
        return static_cast<int>(
            std::count_if(log.lines().begin(), log.lines().end(), [first](const TraceLine& l) {
                // The radio answers a read with a block frame that also begins with 0x57, so
                // without `fromTool` a backup read would count as writes. The empty check must
                // come before front().
                return l.fromTool && !l.bytes.empty() && l.bytes.front() == first;
            }));
    }

    RadioImage memory = testing::bandM1Memory({"36.50000", "37.00000", "67.0", "D023N", "YES", "NO"}, 0x60);
};

TEST_F(SafeTransferGuiTest, SerialLogOfAReadHolds2324BytesOfFramesInOrder) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", qpath("radio.dat")});
    MainWindow& w = openOn(radio);
    Child<QAction>(w, "serialLogAction")->trigger();
    EXPECT_TRUE(serialLog().isVisible());

    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "readAction")->trigger();
    ASSERT_TRUE(waitForBox("MsgoperatingSuccess"));
    std::size_t bytes = 0;
    long long previous = 0;
    for (const TraceLine& line : serialLog().lines()) {
        bytes += line.bytes.size();
        // Two frames may carry the same microsecond, so equal times are allowed and only a step
        // back fails.
        EXPECT_GE(line.microseconds, previous);
        previous = line.microseconds;
    }
    // The handshake is 8+1+1+8+1+1 = 20 bytes. Each of the 128 blocks takes a 4-byte request, a
    // 12-byte answer and two acknowledges, 18 bytes, so 20 + 128 * 18 = 2324.
    EXPECT_EQ(bytes, 2324u);
    const std::vector<TraceLine>& lines = serialLog().lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(formatTraceLine(lines[0], false), "> 02 50 52 4F 47 52 41 4D");
    EXPECT_EQ(formatTraceLine(lines[1], false), "< 06");
    EXPECT_EQ(formatTraceLine(lines[2], false), "> 02");

    // The open window shows them all, a few times a second.
    auto* view = Child<QPlainTextEdit>(serialLog(), "serialLogView");
    // The log's text ends with one character that the view does not show, so it is cut off before
    // comparing.
    const QString shown = QString::fromStdString(serialLog().text()).chopped(1);
    EXPECT_TRUE(runEventLoopUntil([&] { return view->toPlainText() == shown; }, 3000));

    // Kept across exchanges until cleared; saved as the window shows it.
    std::string error;
    ASSERT_TRUE(serialLog().saveTo(path("log.txt"), error)) << error;
    std::ifstream saved(path("log.txt"));
    const std::string text{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, serialLog().text());
    Child<QPushButton>(serialLog(), "serialLogClearButton")->click();
    EXPECT_TRUE(serialLog().lines().empty());
    // Checked without a wait: unlike new lines, which may reach the view late, clearing has to
    // empty it at once.
    EXPECT_TRUE(view->toPlainText().isEmpty());
}

TEST_F(SafeTransferGuiTest, EscapeStopsAReadAndKeepsTheDocument) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--pace", "--image", qpath("radio.dat")});
    MainWindow& w = openOn(radio);
    // A copy, since image() gives access to the window's own image and a reference would follow
    // any change the read made.
    const RadioImage before = w.image();
    prompts.answers = {PromptAnswer::Yes};
    Child<QAction>(w, "readAction")->trigger();
    // The read must still be under way when Escape arrives, so the wait ends at 20 of the 128
    // blocks.
    ASSERT_TRUE(progressAt(20));
    EXPECT_TRUE(Child<QPushButton>(w, "cancelButton")->isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    const std::size_t linesAtCancel = serialLog().lines().size();
    // The condition is never true, so the loop runs for the full 300 ms and anything still sent
    // after the cancel gets into the log.
    runEventLoopUntil([] { return false; }, 300);

    EXPECT_TRUE(windowUsable());
    EXPECT_EQ(w.image(), before);
    EXPECT_FALSE(w.radioWasRead());
    EXPECT_TRUE(prompts.asked.empty()) << "no box after a cancel";
    // One more line is tolerated, such as the radio's answer to a request already sent.
    EXPECT_LE(serialLog().lines().size(), linesAtCancel + 1) << "nothing sent after the cancel";
}

TEST_F(SafeTransferGuiTest, CancelDuringTheWriteSaysHowManyBlocksTheRadioTook) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--pace", "--image", qpath("radio.dat")});
    MainWindow& w = openOn(radio);
    w.image() = memory;
    // The image was replaced behind the window's back, so it has to be shown again before the
    // write.
    w.showImage();
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "writeAction")->trigger();
    // Write frames appear only once the backup read is through, so ten of them place the cancel
    // inside the write itself.
    ASSERT_TRUE(runEventLoopUntil([&] { return framesSent(serialLog(), 0x57) >= 10; }, 10000))
        << "the backup read, then the write";
    EXPECT_EQ(framesSent(serialLog(), 0x52), 128) << "the whole read came first";
    prompts.answersByKey["MsgStopWrite"] = PromptAnswer::Yes;
    // No wait follows the click, so both boxes must have been asked by the time click() returns:
    // first whether to stop, then the report.
    Child<QPushButton>(w, "cancelButton")->click();
    ASSERT_EQ(prompts.keys().back(), "MsgCancelled");
    EXPECT_EQ(prompts.keys()[prompts.keys().size() - 2], "MsgStopWrite");
    // A write covers 123 blocks, fewer than the 128 of a read. The number before " of " depends on
    // timing and is left unchecked.
    EXPECT_NE(prompts.asked.back().text.find(" of 123 blocks"), std::string::npos)
        << prompts.asked.back().text;
    EXPECT_NE(prompts.asked.back().text.find("before-write_"), std::string::npos)
        << prompts.asked.back().text;
    EXPECT_TRUE(windowUsable());
}

TEST_F(SafeTransferGuiTest, RadioOfAnotherBandIsAskedAboutWithNoAsTheDefault) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", qpath("radio.dat"), "--band-code", "F6"});
    // With the backup off, no full read comes before the band question.
    MainWindow& w = openOn(radio, "[link]\nBackupBeforeWrite=0\n");
    w.image() = memory;
    w.showImage();
    prompts.answersByKey["MsgBandDiffers"] = PromptAnswer::No;
    prompts.answers = {PromptAnswer::Yes};
    Child<QAction>(w, "writeAction")->trigger();
    ASSERT_TRUE(waitForBox("MsgBandDiffers"));
    // The box has been answered No by now; the extra 200 ms would let a wrongly started write show
    // up in the count below.
    runEventLoopUntil([] { return false; }, 200);
    const Prompt& question = prompts.asked.back();
    EXPECT_EQ(question.kind, PromptKind::QuestionYesNo);
    EXPECT_TRUE(question.defaultNo);
    // Both images are for M1; only the radio's --band-code F6 makes it report M3.
    EXPECT_EQ(
        question.text,
        "The radio is set for M3:43-46.9875 MHz; the channels are for M1:35-38.9875 MHz. Write anyway?");
    EXPECT_EQ(framesSent(serialLog(), 0x57), 0);
    EXPECT_TRUE(windowUsable());
}

TEST_F(SafeTransferGuiTest, APortChosenFromThoseFoundIsReadAndChosenAgainAfterARestart) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", qpath("radio.dat")});
    writeSettings("[setup]\nFirst=1\nlanguage=english\n");
    // Stands in for a search of the machine's real ports. It captures `radio` by reference, so the
    // radio must outlive the windows' use of it.
    const PortMenu::Scan found = [&] {
        return std::vector<DetectedPort>{{radio.path(), "lowband-radio", ""}};
    };
    {
        MainWindow& w = open();
        Child<PortMenu>(w, "portList")->setScan(found);
        // The menu is never really opened, so its signal is sent by hand; the entries for found
        // ports are looked up only after that.
        emit Child<QMenu>(w, "portMenu")->aboutToShow();
        Child<QAction>(w, "detectedPortAction1")->trigger();
        prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
        Child<QAction>(w, "readAction")->trigger();
        ASSERT_TRUE(waitForBox("MsgoperatingSuccess"));
        EXPECT_EQ(w.image(), memory);
    }
    closeWindow();
    MainWindow& again = open();
    // The second window has its own port menu, which needs the scan again before its entries are
    // built.
    Child<PortMenu>(again, "portList")->setScan(found);
    emit Child<QMenu>(again, "portMenu")->aboutToShow();
    EXPECT_TRUE(Child<QAction>(again, "detectedPortAction1")->isChecked());
    EXPECT_FALSE(Child<QAction>(again, "portAction1")->isChecked());
    EXPECT_EQ(again.portDevice(), radio.path());
}

TEST_F(SafeTransferGuiTest, BackupBeforeWritingIsAProgramMenuItemKeptInSetupIni) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", qpath("radio.dat")});
    MainWindow& w = openOn(radio);
    QAction* backup = Child<QAction>(w, "backupBeforeWriteAction");
    QAction* verify = Child<QAction>(w, "verifyAfterWriteAction");
    EXPECT_TRUE(backup->isChecked());
    EXPECT_FALSE(verify->isChecked());
    backup->trigger();
    verify->trigger();
    // Loaded while the window is still open, so each toggle must reach the file at once and not on
    // closing.
    const IniFile settings = IniFile::load(settingsFile());
    EXPECT_EQ(settings.value("link", "BackupBeforeWrite"), "0");
    EXPECT_EQ(settings.value("link", "VerifyAfterWrite"), "1");

    // Without backup and with verify: the write, then the read back and its box.
    w.image() = memory;
    w.showImage();
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "writeAction")->trigger();
    ASSERT_TRUE(waitForBox("MsgVerifyMatch"));
    EXPECT_EQ(framesSent(serialLog(), 0x57), 123);
    // These 128 requests are the read back alone; a backup as well would make 256.
    EXPECT_EQ(framesSent(serialLog(), 0x52), 128);
    EXPECT_EQ(serialLog().lines().front().bytes.front(), 0x02);
}

} // namespace
} // namespace lowband
