// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/qt/ServiceRecordsDialog.h"
#include "files_print/RecordingCanvas.h"
#include "filesqt/ScriptedFileDialogs.h"
#include "settings/IniFile.h"
#include "support/Child.h"
#include "support/CliRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFolder.h"
#include "testmode/AlignmentExchanges.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lowband::testing {
namespace {

using ::testing::HasSubstr;

// All three sessions share this ident, so the split into two radios has to come from what differs
// between them: the port and the alignment values.
const std::vector<std::uint8_t> kIdent = {0x50, 0x4C, 0x42, 0x34, 0x37, 0xF4, 0x01, 0x00};
constexpr std::time_t kNoon = 1798200000; // 2026-12-25T12:00:00Z

// Equal values throughout make a changed item stand out: whatever is not 100 in the first radio's
// sessions was stored by the test.
AlignmentValues alignment(std::uint8_t fill) {
    AlignmentValues values{};
    values.fill(fill);
    return values;
}

LanguageTexts shipped(const char* language) {
    // The language name picks the ini file and is also passed on to fromFile, so the two must
    // match.
    return LanguageTexts::fromFile(
        IniFile::load(std::string(LOWBAND_SOURCE_DIR "/lang/") + language + ".ini"), language);
}

// Two sessions of one radio (the second starts where the first left it) and one of another.
class ServiceRecordsDialogTest : public ::testing::TestWithParam<const char*> {
protected:
    // The times make second the newest session and put other between the two sessions of the first
    // radio. Item 1 goes from 100 to 103 in first; second begins with those final values, so its
    // own change is item 5 from 100 to 110 alone.
    ServiceRecordsDialogTest() {
        ServiceSession first = ServiceSession::begin(kIdent, "COM1", alignment(100), kNoon);
        first.stored(1, 103, 103, kNoon + 60);
        first.end(first.finalAlignment, kNoon + 120);
        store.save(first);
        // This session stores nothing and ends with the values it began with, which gives the list
        // its "no change" entry.
        ServiceSession other = ServiceSession::begin(kIdent, "COM2", alignment(90), kNoon + 1800);
        other.end(other.finalAlignment, kNoon + 1900);
        store.save(other);
        second = ServiceSession::begin(kIdent, "COM1", first.finalAlignment, kNoon + 3600);
        second.testChannelUsed("2  Rx:035.10000  Tx:035.10000", "67.0");
        second.stored(5, 110, 110, kNoon + 3660);
        second.note = "WO-22";
        second.end(second.finalAlignment, kNoon + 3700);
        store.save(second);
    }

    TestFolder folder{"i22-records"};
    // The store is built from folder, so folder has to be declared before it. Both are ready when
    // the constructor body saves the sessions.
    ServiceRecordStore store{folder.path()};
    // Kept as a member because the tests compare the dialog with its id and final fingerprint.
    ServiceSession second;
    LanguageTexts texts = shipped(GetParam());
    ScriptedPrompts prompts = ScriptedPrompts::answeringUnscripted();
    ScriptedFileDialogs dialogs;
    RecordingCanvas printer;
};

TEST_P(ServiceRecordsDialogTest, ListsSessionsByRadioAndShowsTheNewestAsItsReport) {
    ServiceRecordsDialog dialog(store, texts, prompts, dialogs, printer);
    QTreeWidget* list = Child<QTreeWidget>(dialog, "serviceList");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The radio with the newest session comes first, and its sessions run from newest to oldest:
    // child 0 is second, child 1 is first.
    QTreeWidgetItem* radio = list->topLevelItem(0);
    EXPECT_EQ(radio->text(0).toStdString(), second.finalFingerprint());
    ASSERT_EQ(radio->childCount(), 2);
    EXPECT_EQ(radio->child(0)->text(2).toStdString(), texts.text(adjustItemOf(5).textKey) + " 100 -> 110");
    EXPECT_EQ(radio->child(1)->text(2).toStdString(), texts.text(adjustItemOf(1).textKey) + " 100 -> 103");
    EXPECT_EQ(list->topLevelItem(1)->child(0)->text(2).toStdString(), texts.text("ServiceNoChange"));

    // Nothing has been clicked yet, so the dialog itself must have picked the newest session.
    ASSERT_TRUE(dialog.shownSession());
    EXPECT_EQ(dialog.shownSession()->id, second.id);
    QTableWidget* table = Child<QTableWidget>(dialog, "reportTable");
    // The row number is the item number. The columns are label, entry value, final value and
    // signed difference: 110 - 100 gives "+10", while an unchanged item shows "0" without a sign.
    ASSERT_EQ(table->rowCount(), kAdjustItemCount);
    EXPECT_EQ(table->item(5, 0)->text().toStdString(), texts.text(adjustItemOf(5).textKey));
    EXPECT_EQ(table->item(5, 1)->text(), "100");
    EXPECT_EQ(table->item(5, 2)->text(), "110");
    EXPECT_EQ(table->item(5, 3)->text(), "+10");
    EXPECT_EQ(table->item(1, 3)->text(), "0") << "the first session's change is not this one's";

    // Choosing the older session refills the same table, so the pointer stays good; item 1 now
    // shows 103 - 100 = "+3".
    list->setCurrentItem(radio->child(1));
    EXPECT_EQ(table->item(1, 3)->text(), "+3");
}

TEST_P(ServiceRecordsDialogTest, PrintsAndSavesTheReportAsAPdf) {
    ServiceRecordsDialog dialog(store, texts, prompts, dialogs, printer);
    dialog.printReport();
    std::vector<std::string> printed;
    // The recording canvas keeps drawing operations of several kinds; get_if gives null for those
    // that are not text, and they are skipped.
    for (const PrintOperation& op : printer.drawn) {
        if (const auto* text = std::get_if<PrintText>(&op)) {
            printed.push_back(text->text);
        }
    }
    EXPECT_THAT(printed, ::testing::Contains(texts.text("ServiceReportTitle")));
    EXPECT_THAT(printed, ::testing::Contains(texts.text(adjustItemOf(5).textKey)));
    EXPECT_THAT(printed, ::testing::Contains("+10"));
    // Contains compares whole strings, so the two leading spaces of the indented note are part of
    // the check.
    EXPECT_THAT(printed, ::testing::Contains("  WO-22"));

    // The chosen path has no extension; the dialog has to add ".pdf", since the file is opened as
    // report.pdf below.
    dialogs.path = (folder.path() / "report").string();
    dialog.saveReportPdf();
    EXPECT_TRUE(prompts.asked.empty());
    const CliRun text = runProgram("/usr/bin/pdftotext", {(folder.path() / "report.pdf").string(), "-"},
                                   folder.path(), folder.path());
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The labels must come back out of the PDF as text in both languages, so the Chinese run also
    // checks that its characters can be extracted and not just drawn.
    for (int item = 0; item < kAdjustItemCount; ++item) {
        EXPECT_THAT(text.out, HasSubstr(texts.text(adjustItemOf(item).textKey)));
    }
}

// The parameter is the language name that shipped() loads, so both tests run once with each set of
// texts.
INSTANTIATE_TEST_SUITE_P(Languages, ServiceRecordsDialogTest, ::testing::Values("english", "chinese"));

} // namespace
} // namespace lowband::testing
