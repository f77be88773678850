// SPDX-License-Identifier: GPL-3.0-or-later
// The bench dialog (offscreen) programming two radios in a row on one port,
// each a lowband-radio: the first is written, the second is set for another
// band and refused; the roster shows, is kept and prints both.
#include "fleet/qt/FleetBenchDialog.h"
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "files/CsvText.h"
#include "files_print/RecordingCanvas.h"
#include "filesqt/ScriptedFileDialogs.h"
#include "settings/LanguageTexts.h"
#include "support/Child.h"
#include "support/ScriptedPrompts.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace lowband::testing {
namespace {

// The cable: moved from one radio to the next between the two.
class BenchCable : public PortChoice {
public:
    int portNumber() const override { return 1; }
    std::string portDevice() const override { return device; }
    // The test sets this before each start; giving it another path stands for moving the cable to
    // the next radio.
    std::string device;
};

TEST(FleetBenchDialog, TwoRadiosInARowTheSecondOfAnotherBandIsRefused) {
    // Declared first and so destroyed last: the folder is still there while the dialog and the
    // emulators are being taken down.
    QTemporaryDir folder;
    const std::string here = folder.path().toStdString();
    RadioEmulatorProcess first(LOWBAND_BIN_DIR,
                               {"--unit", "1", "--save", QString::fromStdString(here + "/first.dat")});
    // This radio reports a band code other than the plan's, which makes the dialog refuse it.
    RadioEmulatorProcess second(LOWBAND_BIN_DIR, {"--unit", "2", "--band-code", "F5"});
    const RadioImage plan = bandM1Memory({"37.12500", "38.00000", "D023N", "67.0", "YES", "NO"}, 0xE0);
    const BackupStore backups(here + "/backups");
    BenchCable cable;
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    const LanguageTexts texts;
    FleetBenchDialog dialog({plan, "plan.dat", "0123", false}, backups, cable, prompts, dialogs, texts);
    auto canvas = std::make_unique<RecordingCanvas>();
    // The reference is taken before the canvas is moved into the dialog, as the pointer is empty
    // afterwards. It is valid only while the dialog keeps the canvas.
    RecordingCanvas& printed = *canvas;
    dialog.usePrinter(std::move(canvas));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* roster = Child<QTableWidget>(dialog, "fleetRoster");
    auto* status = Child<QLabel>(dialog, "fleetStatus");

    cable.device = first.path();
    QTest::keyClick(&dialog, Qt::Key_Return); // Start is the default button
    // A new roster row is the sign that a radio is finished, whether written or refused. If none
    // comes, the emulator's error output is shown.
    ASSERT_TRUE(runEventLoopUntil([&] { return roster->rowCount() == 1; }, 20000))
        << first.errorOutput().toStdString();
    // Column 5 of the roster holds the result; columns 2 and 3, used further down, hold the
    // fingerprint and the band.
    EXPECT_EQ(roster->item(0, 5)->text().toStdString(), "written and verified");
    EXPECT_EQ(status->text().toStdString(), "Connect the next radio and press Start.");
    // Start must be enabled again, or the click for the second radio would do nothing.
    EXPECT_TRUE(Child<QPushButton>(dialog, "fleetStart")->isEnabled());

    cable.device = second.path();
    QTest::mouseClick(Child<QPushButton>(dialog, "fleetStart"), Qt::LeftButton);
    // The count goes to 2 and not back to 1, because the roster keeps the first radio's row.
    ASSERT_TRUE(runEventLoopUntil([&] { return roster->rowCount() == 2; }, 20000));
    EXPECT_EQ(roster->item(1, 5)->text().toStdString(), "refused: the radio is set for band M2");
    EXPECT_EQ(roster->item(1, 3)->text().toStdString(), "M2");
    EXPECT_NE(roster->item(0, 2)->text(), roster->item(1, 2)->text()) << "two radios, two fingerprints";
    EXPECT_TRUE(prompts.asked.empty()) << "a refused radio asks nothing: its row says why";
    // The refused radio counts too: its memory was backed up although nothing was written to it.
    EXPECT_EQ(backups.list(kWriteBackup).size(), 2u) << "each radio was read into a backup first";
    EXPECT_FALSE(std::filesystem::exists(here + "/second.dat"));

    std::ifstream in(dialog.rosterFile());
    const std::vector<CsvRecord> csv =
        readCsv(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    // Three records are the heading and one for each radio. The assertion protects the indexing
    // below, where field 8 is the result that the table shows in column 5.
    ASSERT_EQ(csv.size(), 3u) << dialog.rosterFile();
    EXPECT_EQ(csv[1].fields[8], "written and verified");
    EXPECT_EQ(csv[2].fields[8], "refused: the radio is set for band M2");

    QTest::mouseClick(Child<QPushButton>(dialog, "fleetPrint"), Qt::LeftButton);
    std::vector<std::string> printedTexts;
    for (const PrintOperation& op : printed.drawn) {
        // The canvas records several kinds of operations, and only the texts matter here; get_if
        // gives null for the others.
        if (const auto* text = std::get_if<PrintText>(&op)) {
            printedTexts.push_back(text->text);
        }
    }
    for (int row = 0; row < 2; ++row) {
        // The fingerprint is taken from the table, so the printed roster is compared with what the
        // dialog shows. It must be printed as one text of its own, since whole strings are
        // compared.
        const std::string fingerprint = roster->item(row, 2)->text().toStdString();
        EXPECT_NE(std::find(printedTexts.begin(), printedTexts.end(), fingerprint), printedTexts.end())
            << fingerprint << " printed";
    }
    // The last call on the canvas is End, so the print job was finished.
    EXPECT_EQ(printed.calls.back(), RecordingCanvas::Call::End);
}

} // namespace
} // namespace lowband::testing
