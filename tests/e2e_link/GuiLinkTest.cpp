// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Read and Write (offscreen) against lowband-radio on a pty.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "files/ChannelDataFile.h"
#include "gui/MainWindowFixture.h"
#include "radio/ImageTransfer.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>

namespace lowband {
namespace {

using testing::RadioEmulatorProcess;
using testing::runEventLoopUntil;

// A band M1 memory with a channel and an alignment area of its own.
RadioImage radioMemory() {
    // The first and fourth values are the ones the read test looks for in the grid, as
    // shownCell(1, 1) and shownCell(4, 1).
    return testing::bandM1Memory({"36.50000", "37.00000", "67.0", "D023N", "YES", "NO"}, 0x60);
}

// Tests trigger the window's own actions and let a real emulator answer. Transfers go on while the
// event loop runs, so a test triggers an action, waits with runEventLoopUntil or waitForBox, and
// then looks at the prompts, the image and the widgets.
class GuiLinkTest : public MainWindowFixture {
protected:
    // The window with COM1 mapped to the emulator's pty and COM2 to no device.
    MainWindow& openOn(const RadioEmulatorProcess& radio) {
        // The settings go down before open(), since the window takes its port mapping from them.
        // COM2 has a path with no device behind it, so that choosing port 2 gives a failure on
        // opening.
        writeSettings("[setup]\nFirst=1\nlanguage=english\n[ports]\nCOM1=" + radio.path() +
                      "\nCOM2=/dev/lowband-absent\n");
        return open();
    }
    std::string path(const char* name) const { return (dir_.path() / name).string(); }

    // Looks through all the prompts asked so far, not just the latest, and gives false on timeout.
    // A key that was already asked earlier in the test therefore matches at once; to wait for a
    // second box of the same key, wait on prompts.asked.size() instead.
    bool waitForBox(const std::string& key, int timeoutMs = 15000) {
        return runEventLoopUntil(
            [&] {
                const auto keys = prompts.keys();
                return std::find(keys.begin(), keys.end(), key) != keys.end();
            },
            timeoutMs);
    }

    // True once a transfer has let go of the window: progress panel hidden, and menus, toolbar,
    // grid and read action enabled again. A menu is checked through its menuAction(), which is
    // what the menu bar greys out.
    bool windowUsable() const {
        return !Child<QFrame>(*form, "progressPanel")->isVisible() &&
               Child<QMenu>(*form, "programMenu")->menuAction()->isEnabled() &&
               Child<QMenu>(*form, "fileMenu")->menuAction()->isEnabled() &&
               Child<QToolBar>(*form, "toolBar")->isEnabled() && grid()->isEnabled() &&
               Child<QAction>(*form, "readAction")->isEnabled();
    }
};

TEST_F(GuiLinkTest, ReadShowsTheRadioAndWriteSendsBlocks0To122) {
    const RadioImage memory = radioMemory();
    ChannelDataFile::save(path("radio.dat"), memory);
    // --pace is given because the checks below must catch the read part-way. --save names the file
    // in which the emulator leaves its memory after the write.
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR,
                               {"--pace", "--image", QString::fromStdString(path("radio.dat")), "--save",
                                QString::fromStdString(path("saved.dat"))});
    MainWindow& w = openOn(radio);

    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "readAction")->trigger();
    // Five blocks in, the read is surely under way and far from its 128, so the next checks see
    // the window while it is locked.
    ASSERT_TRUE(runEventLoopUntil([&] { return Child<QProgressBar>(w, "progressBar")->value() >= 5; }, 5000));
    EXPECT_TRUE(Child<QFrame>(w, "progressPanel")->isVisible());
    EXPECT_FALSE(Child<QMenu>(w, "programMenu")->menuAction()->isEnabled())
        << "the BusyLock holds while the read runs";
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_EQ(Child<QProgressBar>(w, "progressBar")->maximum(), 128);
    ASSERT_TRUE(waitForBox("MsgoperatingSuccess"));
    ASSERT_EQ(prompts.asked.size(), 1u) << "no question before reading an unmodified document";
    EXPECT_EQ(prompts.asked.back().kind, PromptKind::Notice) << "said in the status bar, no box";
    const std::string said = prompts.asked.back().text;
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(said.rfind("Read from " + radio.path() + " at ", 0), 0u) << said;
    // With a time such as "17:30." at the end, the last character is the full stop and the fourth
    // from the end is the colon. The size check comes first so that size() - 4 cannot wrap below
    // zero.
    EXPECT_TRUE(said.size() > 6 && said[said.size() - 4] == ':' && said.back() == '.') << "ends with the time: " << said;
    EXPECT_EQ(w.image(), memory);
    EXPECT_TRUE(w.radioWasRead());
    EXPECT_EQ(shownCell(1, 1), "36.50000");
    EXPECT_EQ(shownCell(4, 1), "D023N");
    // The read label ends on 127, the index of the last of 128 blocks.
    EXPECT_EQ(Child<QLabel>(w, "progressLabel")->text().toStdString(), w.texts().text("ReadProcess") + "127");
    EXPECT_TRUE(windowUsable());

    // What goes back: the image as the screen builds it, with an alignment
    // area of the tool's own that must stay out of the radio.
    for (std::size_t a = 123 * 8; a < RadioImage::kSize; ++a) {
        // 123 * 8 is 984 (0x3D8), so this clears blocks 123 to 127 in the window's image only. If
        // the write sent them, the saved blocks would no longer equal those of memory.
        w.image()[a] = 0;
    }
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "writeAction")->trigger();
    // Counts prompts instead of calling waitForBox, because the read has already left a
    // MsgoperatingSuccess in the list. The three are the read's notice, the write's question and
    // the write's notice.
    ASSERT_TRUE(runEventLoopUntil([&] { return prompts.asked.size() == 3; }, 15000));
    EXPECT_EQ(prompts.keys().back(), "MsgoperatingSuccess");
    EXPECT_EQ(prompts.asked.back().text.rfind("Written to " + radio.path() + " at ", 0), 0u)
        << prompts.asked.back().text;
    // The window can report success before the emulator has stored its file, so the file is waited
    // for separately.
    ASSERT_TRUE(runEventLoopUntil([&] { return std::filesystem::exists(path("saved.dat")); }, 3000));
    const RadioImage saved = ChannelDataFile::load(path("saved.dat"));
    // Blocks 0 to 122 must come from the window's image and blocks 123 to 127 from the memory the
    // radio started with.
    for (int k = 0; k < 128; ++k) {
        EXPECT_TRUE(std::ranges::equal(saved.block(k), (k <= 122 ? w.image() : memory).block(k)))
            << "block " << k;
    }
    // Unlike the read label, this one ends on the number of blocks sent: blocks 0 to 122 make 123.
    EXPECT_EQ(Child<QLabel>(w, "progressLabel")->text().toStdString(),
              w.texts().text("WriteProcess") + "123");
    EXPECT_TRUE(windowUsable());
}

TEST_F(GuiLinkTest, HangUpMidReadGivesTheErrorBoxAndAUsableWindow) {
    // The emulator drops the line after block 40, well inside a read of 128 blocks. Neither
    // emulator is given an image, so the last checks rely on the memory the emulator starts with
    // holding a channel.
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--hangup-after-block", "40"});
    RadioEmulatorProcess spare(LOWBAND_BIN_DIR, {});
    writeSettings("[setup]\nFirst=1\nlanguage=english\n[ports]\nCOM1=" + radio.path() +
                  "\nCOM2=" + spare.path() + "\n");
    MainWindow& w = open();
    // A copy, not a reference, so that it still holds the old state when the read has failed.
    const RadioImage before = w.image();

    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "readAction")->trigger();
    ASSERT_TRUE(waitForBox("connError"));
    EXPECT_EQ(prompts.asked.back().kind, PromptKind::Error);
    EXPECT_NE(prompts.asked.back().detail.find(radio.path()), std::string::npos)
        << prompts.asked.back().detail;
    // The blocks that did arrive before the hang-up must not reach the document: it is either read
    // whole or left alone.
    EXPECT_EQ(w.image(), before);
    EXPECT_FALSE(w.radioWasRead());
    EXPECT_TRUE(w.channelTableEmpty()) << "the screen keeps what it showed";
    EXPECT_TRUE(windowUsable());
    // The condition is never true, so this just runs the event loop for 100 ms. Further errors
    // from the dead port would arrive in that time and show up as extra boxes in the count below.
    runEventLoopUntil([] { return false; }, 100);
    EXPECT_EQ(prompts.asked.size(), 1u) << "one box for the hang-up, however many errors the port raised";

    // The window takes the next command: a read from the other radio.
    Child<QAction>(w, "portAction2")->trigger();
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "readAction")->trigger();
    // Waiting by key works here, since the first read ended in connError and left no success in
    // the list.
    ASSERT_TRUE(waitForBox("MsgoperatingSuccess"));
    EXPECT_TRUE(w.radioWasRead());
    EXPECT_FALSE(w.channelTableEmpty());
    EXPECT_TRUE(windowUsable());
}

TEST_F(GuiLinkTest, WriteToAPortThatCannotBeOpenedLeavesNothingLocked) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    MainWindow& w = openOn(radio);
    // image() gives a reference, so the assignment changes the document itself; showImage() then
    // brings the grid into line with it.
    w.image() = radioMemory();
    w.showImage();
    Child<QAction>(w, "portAction2")->trigger();
    ASSERT_EQ(w.portNumber(), 2);

    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "writeAction")->trigger();
    // No event loop is run between trigger() and this check: the failure to open the port must be
    // reported before trigger() returns. The exact list also shows that no success followed.
    ASSERT_EQ(prompts.keys(), (std::vector<std::string>{"MsgWrite", "MsgComError"}));
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::Error);
    EXPECT_NE(prompts.asked[1].detail.find("/dev/lowband-absent: no such device"), std::string::npos);
    EXPECT_TRUE(windowUsable());
}

TEST_F(GuiLinkTest, PortMenuNamesTheDevicesAndTheCheckedPortIsOpened) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    // Only COM3 is mapped, so the tooltips of ports 1 and 4 show the devices used when the
    // settings name none.
    writeSettings("[setup]\nFirst=1\nlanguage=english\n[ports]\nCOM3=" + radio.path() + "\n");
    MainWindow& w = open();
    EXPECT_EQ(Child<QAction>(w, "portAction1")->toolTip(), "/dev/ttyUSB0");
    EXPECT_EQ(Child<QAction>(w, "portAction3")->toolTip().toStdString(), radio.path());
    EXPECT_EQ(Child<QAction>(w, "portAction4")->toolTip(), "/dev/ttyS0");

    Child<QAction>(w, "portAction3")->trigger();
    // Checking one port must uncheck the other, and the read that follows goes through only if the
    // checked port is the one opened.
    EXPECT_TRUE(Child<QAction>(w, "portAction3")->isChecked());
    EXPECT_FALSE(Child<QAction>(w, "portAction1")->isChecked());
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "readAction")->trigger();
    ASSERT_TRUE(waitForBox("MsgoperatingSuccess"));
    EXPECT_TRUE(w.radioWasRead());
}

TEST_F(GuiLinkTest, ChannelTypedAndNotYetLeftIsWritten) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--save", QString::fromStdString(path("saved.dat"))});
    MainWindow& w = openOn(radio);
    // Nothing after the typing leaves the cell: the write action is triggered directly, so the
    // write itself has to take over the text still in the editor.
    clickCell(1, 1);
    type("36.5"); // still in the cell's editor when Write is chosen

    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    Child<QAction>(w, "writeAction")->trigger();
    ASSERT_TRUE(runEventLoopUntil([&] { return prompts.asked.size() == 2; }, 15000));
    ASSERT_EQ(prompts.keys(), (std::vector<std::string>{"MsgWrite", "MsgoperatingSuccess"}));
    ASSERT_TRUE(runEventLoopUntil([&] { return std::filesystem::exists(path("saved.dat")); }, 3000));
    // The typed 36.5 stands for 36.50000, whose digits padded to eight are 03650000. Stored as two
    // digits a byte with the lowest pair first, they become 00 00 65 03 at the start of block 2 (2
    // * 8 = 0x010).
    const RadioImage saved = ChannelDataFile::load(path("saved.dat"));
    // Channel 1's receive frequency at 0x010: 36.50000 MHz as 00 00 65 03.
    EXPECT_EQ(std::vector<std::uint8_t>(saved.block(2).begin(), saved.block(2).begin() + 4),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x65, 0x03}));
}

} // namespace
} // namespace lowband
