// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/DesktopApplication.h"
#include "app/qt/MainWindow.h"
#include "files/FreshImage.h"
#include "files/qt/FileMenuController.h"
#include "filesqt/ScriptedFileDialogs.h"
#include "radio/ImageTransfer.h"
#include "support/ChannelRow.h"
#include "support/CraftedChannels.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace lowband {
namespace {

using ::testing::HasSubstr;

// Drives the CSV export and import commands of a whole desktop application, with file dialogs and
// message boxes replaced by scripted ones. A test puts a radio image into the window, sets the
// path the dialog is to return, triggers an action by name and then looks at the boxes asked, the
// file, the image and the screen. The window's image and its screen model are two views of one
// document, so the tests check both after an import or an undo.
class ChannelListMenu : public ::testing::Test {
protected:
    ChannelListMenu() {
        auto scripted = std::make_unique<ScriptedFileDialogs>();
        // The plain pointer is taken before ownership moves to the file menu, so that tests can
        // still script the dialogs. It stays usable as long as the menu keeps this object.
        dialogs = scripted.get();
        program.fileMenu().useDialogs(std::move(scripted));
    }

    // Static because it runs while the members are still being initialized. The settings file goes
    // into the temporary folder, so a run neither reads nor changes the settings of the person
    // running it.
    static AppLocations locations(const QTemporaryDir& dir) {
        AppLocations where;
        where.settingsFile = std::filesystem::path(dir.path().toStdString()) / "setup.ini";
        where.languageDirs = {LOWBAND_BIN_DIR};
        return where;
    }

    void trigger(const char* name) {
        auto* found = form.findChild<QAction*>(name);
        // A renamed action would otherwise end the run in a null dereference. The exception fails
        // one test and names the action.
        if (found == nullptr) {
            throw std::runtime_error(std::string("the main window has no action ") + name);
        }
        found->trigger();
    }

    void show(const RadioImage& image) {
        // Writing the image alone leaves the screen as it was, so showImage must follow. The undo
        // test relies on the document counting as unmodified after this.
        form.image() = image;
        form.showImage();
    }

    std::string pathIn(const char* name) const { return dir.filePath(name).toStdString(); }
    std::string readText(const std::string& path) const {
        // Binary mode keeps the line ends as written, which the check for "\r\n" needs.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    QTemporaryDir dir;
    testing::ScriptedPrompts prompts = testing::ScriptedPrompts::scriptingQuestionsOnly();
    // The program is built from the folder and the prompts, so both are declared before it and
    // outlive it. The window reference below comes from the program and must follow it.
    DesktopApplication program{prompts, LanguageSetup(locations(dir), "en_US.UTF-8")};
    MainWindow& form = program.window();
    ScriptedFileDialogs* dialogs = nullptr;
};

TEST_F(ChannelListMenu, ExportThenImportGivesBackTheChannelsAndKeepsTheRestOfTheDocument) {
    const RadioImage crafted = testing::craftedImage(1);
    show(crafted);
    dialogs->path = pathIn("plan");
    trigger("exportCsvAction");
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked.front().text;
    EXPECT_EQ(dialogs->lastRequest.filterPattern, "*.csv");
    // The dialog returned "plan", so reading "plan.csv" also shows that the extension was added.
    // Channel 16 is written as a receive frequency with a + and the offset to its transmit
    // frequency.
    EXPECT_THAT(readText(pathIn("plan.csv")), HasSubstr("\r\n16,,36.000000,+,10.000000,"));

    RadioImage other = freshImage(testing::kCraftedBand);
    // Marks a byte in the alignment area, outside the channels, so that an import replacing the
    // whole image would be noticed.
    other[RadioImage::kAlignmentAddress + 1] = 0x5A;
    show(other);
    dialogs->path = pathIn("plan.csv");
    trigger("importCsvAction");
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked.front().text;
    EXPECT_EQ(testing::channelBlocks(form.image()), testing::channelBlocks(crafted));
    EXPECT_EQ(form.image()[RadioImage::kAlignmentAddress + 1], 0x5A) << "the document keeps its other bytes";
    EXPECT_EQ(form.screen().table.cell(ChannelTable::kRxTone, 14), "D025I");
    EXPECT_EQ(form.screen().settings.bandwidth, 1);
}

TEST_F(ChannelListMenu, ImportIsOneUndoStepAndMarksTheDocumentModified) {
    const RadioImage crafted = testing::craftedImage(1);
    show(crafted);
    dialogs->path = pathIn("plan.csv");
    trigger("exportCsvAction");

    // The document before: another channel plan, as saved.
    RadioImage other = freshImage(testing::kCraftedBand);
    ScreenModel plan;
    plan.selectBand(testing::kCraftedBand);
    plan.savedBandIndex = testing::kCraftedBand;
    testing::setChannelRow(plan.table, 3, {"44.00000", "44.00000", "OFF", "OFF", "NO", "NO"});
    buildImage(plan, other);
    show(other);
    // A copy, not a reference: the import changes the window's screen, and undo is compared with
    // this state.
    const ScreenModel before = form.screen();
    ASSERT_FALSE(form.isWindowModified());

    trigger("importCsvAction");
    ASSERT_TRUE(prompts.asked.empty()) << prompts.asked.front().text;
    const ScreenModel imported = form.screen();
    ASSERT_EQ(testing::channelBlocks(form.image()), testing::channelBlocks(crafted));
    EXPECT_TRUE(form.isWindowModified());

    trigger("undo");
    EXPECT_TRUE(form.screen() == before) << "the table before the import is back";
    EXPECT_EQ(form.screen().table.cell(ChannelTable::kRx, 3), "44.00000");
    EXPECT_EQ(form.screen().table.cell(ChannelTable::kRx, 1), "");
    EXPECT_EQ(testing::channelBlocks(form.image()), testing::channelBlocks(other));
    EXPECT_FALSE(form.isWindowModified());
    // After one undo nothing may be left to undo. Separate steps for single cells or settings
    // would keep the action enabled.
    EXPECT_FALSE(form.findChild<QAction*>("undo")->isEnabled()) << "the import was one step";

    trigger("redo");
    EXPECT_TRUE(form.screen() == imported) << "redo brings the import back";
    EXPECT_EQ(testing::channelBlocks(form.image()), testing::channelBlocks(crafted));
    EXPECT_TRUE(form.isWindowModified());
}

TEST_F(ChannelListMenu, ImportListsTheRowsItSkippedAndTypesTheOthersIn) {
    // The file starts with a byte order mark, which must not spoil the first column's name. No
    // image is shown before the import, so the band is the start-up document's M1.
    std::ofstream(pathIn("chirp.csv"), std::ios::binary)
        << "\xEF\xBB\xBFLocation,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
           "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
           "1,,36.503000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,beat-shift,,,,\r\n"
           "2,,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
           "25,,37.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n";
    dialogs->path = pathIn("chirp.csv");
    trigger("importCsvAction");
    // Row numbers in the report count the header as row 1, so channel 2, the second data row, is
    // reported as row 3.
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"MsgCsvSkipped"});
    EXPECT_EQ(prompts.asked.front().kind, PromptKind::Information);
    EXPECT_EQ(prompts.asked.front().detail,
              "row 3, Frequency \"146.520000\": outside the band M1:35-38.9875 MHz\n"
              "row 4, Location \"25\": the radio has channels 1 to 16 only; not imported");
    // The file's 36.503 arrives as 36.50500, moved to a nearby step, and the "beat-shift" comment
    // sets the shift column.
    EXPECT_EQ(form.screen().table.cell(ChannelTable::kRx, 1), "36.50500");
    EXPECT_EQ(form.screen().table.cell(ChannelTable::kShift, 1), "YES");
    EXPECT_EQ(form.screen().table.cell(ChannelTable::kRx, 2), "");
}

TEST_F(ChannelListMenu, AFileWithNoUsableRowChangesNothing) {
    show(testing::craftedImage(0));
    const RadioImage before = form.image();
    std::ofstream(pathIn("far.csv")) << "Location,Frequency\n1,146.52\n";
    dialogs->path = pathIn("far.csv");
    trigger("importCsvAction");
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"MsgCsvNoChannel"});
    // With no row imported the box is an error, whereas a partly imported file gives an
    // information box.
    EXPECT_EQ(prompts.asked.front().kind, PromptKind::Error);
    EXPECT_THAT(prompts.asked.front().detail, HasSubstr("far.csv\nrow 2, Frequency \"146.52\""));
    EXPECT_EQ(form.image(), before);

    prompts.asked.clear();
    // An empty path stands for a cancelled dialog, which must bring up no box at all.
    dialogs->path.reset();
    trigger("importCsvAction");
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(form.image(), before);
}

TEST_F(ChannelListMenu, ExportListsTheChannelsWithNoCsvFormAndRefusesAnEmptyTable) {
    trigger("exportCsvAction");
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgIsempty"});
    // The empty table is refused before any save dialog opens.
    EXPECT_EQ(dialogs->saveCalls, 0);

    prompts.asked.clear();
    RadioImage image = testing::craftedImage(0);
    // The two halves of this byte are shown as neighbouring digits: A and 5 replace the 5 and 0
    // after the leading 3, so 35.00000 reads 3A.50000.
    image[0x022] = 0xA5; // channel 2 receives 3A.50000 instead of 35.00000
    show(image);
    dialogs->path = pathIn("plan.csv");
    trigger("exportCsvAction");
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"MsgCsvNotExported"});
    EXPECT_EQ(prompts.asked.front().detail,
              "channel 2 not exported: frequency \"3A.50000\" has hexadecimal digits");
}

} // namespace
} // namespace lowband
