// SPDX-License-Identifier: GPL-3.0-or-later
// The window's offer at start-up of a write the program did not live to
// finish: restore now (against lowband-radio), open the backup, later.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "files/ChannelDataFile.h"
#include "gui/MainWindowFixture.h"
#include "link/UnfinishedWrite.h"

namespace lowband {
namespace {

using testing::RadioEmulatorProcess;
using testing::runEventLoopUntil;

// Starts the window with an entry for an unfinished write already in place and checks each of the
// three answers to its offer. The entry, the backup it names and the settings are all prepared in
// the test's folder, and the window is pointed at the same entry file that the tests look at
// through store. Restoring needs an emulator and ends with the entry gone; opening the backup or
// putting it off sends nothing and must keep the entry. The answer has to be set before the window
// starts, because the offer comes up during start-up.
class RecoveryGuiTest : public MainWindowFixture {
protected:
    // The images and backupFile are declared below but are initialised before this body runs.
    RecoveryGuiTest() {
        ChannelDataFile::save(path("radio.dat"), radioMemory);
        ChannelDataFile::save(backupFile, backup);
    }

    std::string path(const char* name) const { return (dir_.path() / name).string(); }
    QString qpath(const char* name) const { return QString::fromStdString(path(name)); }

    // The window starts with an entry left by a write that died, its port COM1.
    MainWindow& startAfterADeadWrite(const std::string& device) {
        writeSettings("[setup]\nFirst=1\nlanguage=english\n[ports]\nCOM1=" + device + "\n");
        // The entry names the same device as COM1, so a restore goes to the emulator behind that
        // path.
        store.record({device, "50 4C 42 34 37 F4 01 00", backupFile, "", "2026-12-25 17:30:00"});
        AppLocations where = locations();
        where.unfinishedWriteFile = store.file();
        where.backupsFolder = dir_.path() / "backups";
        MainWindow& w = open(where);
        // Returns once the first prompt has been asked. With prompts left over from an earlier
        // start this would be true at once.
        EXPECT_TRUE(runEventLoopUntil([&] { return !prompts.asked.empty(); }, 5000));
        return w;
    }

    RadioImage radioMemory = testing::bandM1Memory({"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}, 0x60);
    RadioImage backup = testing::bandM1Memory({"37.12500", "38.00000", "67.0", "D023N", "YES", "NO"}, 0x30);
    std::filesystem::path backupFile = dir_.path() / "before-write_2026-12-25_173000_M1.dat";
    UnfinishedWriteStore store{dir_.path() / "state" / "unfinished-write.ini"};
};

TEST_F(RecoveryGuiTest, RestoreNowWritesTheBackupIntoTheRadioAndForgetsTheEntry) {
    RadioEmulatorProcess radio(
        LOWBAND_BIN_DIR, {"--image", qpath("radio.dat"), "--save", qpath("saved.dat"), "--exit-after-write"});
    prompts.answersByKey["MsgUnfinishedWrite"] = PromptAnswer::Restore;
    prompts.answersByKey["MsgoperatingSuccess"] = PromptAnswer::Ok;
    startAfterADeadWrite(radio.path());

    // Takes the first prompt, not the last: the restore may already have added one of its own.
    const Prompt& offer = prompts.asked.front();
    EXPECT_EQ(offer.key, "MsgUnfinishedWrite");
    EXPECT_EQ(offer.kind, PromptKind::QuestionRestoreOpenLater);
    EXPECT_NE(offer.text.find(radio.path()), std::string::npos) << offer.text;
    EXPECT_EQ(offer.detail, "Backup of the radio kept in " + backupFile.string());
    EXPECT_NE(offer.text.find("50 4C 42 34 37 F4 01 00"), std::string::npos) << offer.text;

    ASSERT_TRUE(runEventLoopUntil([&] { return !radio.running(); }, 15000)) << "the emulator saves and exits";
    const RadioImage saved = ChannelDataFile::load(path("saved.dat"));
    for (int k = 0; k < 128; ++k) {
        // A restore from the window also leaves blocks 123 to 127 as the radio had them.
        EXPECT_TRUE(std::ranges::equal(saved.block(k), (k <= 122 ? backup : radioMemory).block(k)))
            << "block " << k;
    }
    // The emulator can be gone before the window has finished its side, so the success notice and
    // the removal of the entry are waited for together.
    ASSERT_TRUE(runEventLoopUntil(
        [&] { return prompts.keys().back() == "MsgoperatingSuccess" && !store.load().has_value(); }, 5000))
        << prompts.keys().back();
}

TEST_F(RecoveryGuiTest, OpenTheBackupShowsItAndKeepsTheEntry) {
    prompts.answersByKey["MsgUnfinishedWrite"] = PromptAnswer::Open;
    // No emulator is needed, since opening the backup sends nothing to the port.
    MainWindow& w = startAfterADeadWrite("/dev/null");
    QApplication::processEvents();
    EXPECT_EQ(cell(ChannelTable::kRx, 1), "37.12500");
    EXPECT_TRUE(w.windowTitle().contains(QString::fromStdString(backupFile.filename().string())))
        << w.windowTitle().toStdString();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgUnfinishedWrite"});
    EXPECT_TRUE(store.load().has_value());
}

TEST_F(RecoveryGuiTest, LaterLeavesTheWindowAsItStartsAndTheEntryForNextTime) {
    prompts.answersByKey["MsgUnfinishedWrite"] = PromptAnswer::Later;
    startAfterADeadWrite("/dev/null");
    QApplication::processEvents();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgUnfinishedWrite"});
    EXPECT_EQ(cell(ChannelTable::kRx, 1), "");
    // Looked at before the second start, which records the entry afresh.
    EXPECT_TRUE(store.load().has_value());
    closeWindow();
    // Without this the second start would find the old prompt and return before the new window had
    // asked anything.
    prompts.asked.clear();
    // The next start asks again.
    startAfterADeadWrite("/dev/null");
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgUnfinishedWrite"});
}

} // namespace
} // namespace lowband
