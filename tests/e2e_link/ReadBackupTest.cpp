// SPDX-License-Identifier: GPL-3.0-or-later
// Every read from the window is kept: against lowband-radio on a pty.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "app/qt/DocumentController.h"
#include "files/ChannelDataFile.h"
#include "gui/MainWindowFixture.h"

#include <QAction>

#include <optional>
#include <regex>

namespace lowband {
namespace {

using testing::RadioEmulatorProcess;
using testing::runEventLoopUntil;

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReadBackupTest : public MainWindowFixture {
protected:
    const RadioImage memory =
        testing::bandM1Memory({"36.50000", "37.00000", "67.0", "D023N", "YES", "NO"}, 0x60);
    std::optional<RadioEmulatorProcess> radio;

    // The window reads a radio of `memory` on COM1 into backups kept in
    // `backupsFolder`, until the read has succeeded and its backup has been
    // stored (or has failed).
    MainWindow& readInto(const std::filesystem::path& backupsFolder) {
        const std::filesystem::path memoryFile = dir_.path() / "radio.dat";
        ChannelDataFile::save(memoryFile, memory);
        radio.emplace(LOWBAND_BIN_DIR, QStringList{"--image", QString::fromStdString(memoryFile.string())});
        writeSettings("[setup]\nFirst=1\nlanguage=english\n[ports]\nCOM1=" + radio->path() + "\n");
        AppLocations where = locations();
        where.backupsFolder = backupsFolder;
        MainWindow& w = open(where);
        prompts.answersByKey["MsgRead"] = PromptAnswer::Yes;
        prompts.answersByKey["MsgoperatingSuccess"] = PromptAnswer::Ok;
        Child<QAction>(w, "readAction")->trigger();
        EXPECT_TRUE(runEventLoopUntil(
            [&] {
                const auto keys = prompts.keys();
                return std::find(keys.begin(), keys.end(), "MsgoperatingSuccess") != keys.end();
            },
            15000));
        program->documents().waitForBackups();
        return w;
    }
};

TEST_F(ReadBackupTest, AReadLeavesOneBackupOfTheWholeMemoryAndTheTitleNamesThePort) {
    const std::filesystem::path backupsFolder = dir_.path() / "data" / "lowband" / "backups";
    MainWindow& w = readInto(backupsFolder);

    std::vector<std::filesystem::path> kept;
    for (const auto& item : std::filesystem::directory_iterator(backupsFolder)) {
        kept.push_back(item.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    // The band, then the radio's fingerprint.
    EXPECT_TRUE(
        std::regex_search(kept[0].filename().string(), std::regex("_M1_[0-9A-F]{4}-[0-9A-F]{4}\\.dat$")))
        << kept[0];
    const auto expected = ChannelDataFile::encode(memory);
    EXPECT_EQ(fileBytes(kept[0]), std::vector<std::uint8_t>(expected.begin(), expected.end()))
        << "the radio's memory and the identification record, byte for byte";
    EXPECT_EQ(w.windowTitle().toStdString(), radio->path() + "[*] - " + w.texts().text("Caption"));
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgoperatingSuccess"})) << "no backup failure";
}

// Stored in the background, a backup that cannot be kept is still told of,
// after the read, and the image read is the document all the same.
TEST_F(ReadBackupTest, ABackupThatCannotBeStoredIsToldOfAndTheReadStands) {
    const std::filesystem::path notAFolder = dir_.path() / "backups";
    std::ofstream(notAFolder) << "a file where the folder would be";
    prompts.answersByKey["MsgBackupFailed"] = PromptAnswer::Ok;
    MainWindow& w = readInto(notAFolder);

    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgoperatingSuccess", "MsgBackupFailed"}));
    EXPECT_EQ(w.image(), memory);
}

} // namespace
} // namespace lowband
