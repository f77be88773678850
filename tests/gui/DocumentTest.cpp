// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over its channel document: title and modified mark, the
// question before a modified document goes, undo and redo, the clipboard.
#include "MainWindowFixture.h"

#include "app/qt/DocumentController.h"
#include "files/ChannelDataFile.h"
#include "files/qt/FileMenuController.h"
#include "filesqt/ScriptedFileDialogs.h"
#include "settings/IniFile.h"
#include "testmode/qt/TestFrequencyDialog.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <functional>
#include <ostream>

namespace lowband {

// Beside the answer's type so that argument lookup finds it, which an unnamed namespace would prevent.
static void PrintTo(PromptAnswer answer, std::ostream* os) {
    // gtest also puts these words into the names of the SetAsideTest cases below, so each must
    // consist of letters only and differ from the others. An answer without a case prints nothing.
    switch (answer) {
    case PromptAnswer::Yes:
        *os << "Yes";
        return;
    case PromptAnswer::No:
        *os << "No";
        return;
    case PromptAnswer::Ok:
        *os << "Ok";
        return;
    case PromptAnswer::Cancel:
        *os << "Cancel";
        return;
    case PromptAnswer::Save:
        *os << "Save";
        return;
    case PromptAnswer::Discard:
        *os << "Discard";
        return;
    case PromptAnswer::Restore:
        *os << "Restore";
        return;
    case PromptAnswer::Open:
        *os << "Open";
        return;
    case PromptAnswer::Later:
        *os << "Later";
        return;
    }
}

namespace {

void trigger(MainWindow& w, const char* action) {
    Child<QAction>(w, action)->trigger();
}

bool titleStartsWith(MainWindow& w, const char* name) {
    return w.windowTitle().startsWith(name);
}

class DocumentWindowTest : public MainWindowFixture {
protected:
    MainWindow& openWithDialogs() {
        MainWindow& w = open();
        auto scripted = std::make_unique<ScriptedFileDialogs>();
        // The pointer is taken before the move, as the file menu owns the dialogs afterwards. It
        // stays usable only while that menu keeps them.
        dialogs = scripted.get();
        program->fileMenu().useDialogs(std::move(scripted));
        return w;
    }
    std::string path(const char* name) const { return (dir_.path() / name).string(); }

    // Types a receive frequency into row `row` and leaves it with Enter.
    void typeChannel(int row, const QString& frequency) {
        clickCell(1, row);
        type(frequency);
        press(Qt::Key_Return);
    }
    // The qualified name is needed: inside the class, plain trigger would find this member and not
    // the free function. Tests open a window first, since form is dereferenced.
    void trigger(const char* action) { lowband::trigger(*form, action); }

    // Null until openWithDialogs() has run, and not owned. Tests script the user's choice through
    // its path: a set path is the file chosen, a reset one a cancelled dialog.
    ScriptedFileDialogs* dialogs = nullptr;
};

TEST_F(DocumentWindowTest, TitleNamesTheDocumentAndMarksItModifiedUntilSavedOrUndone) {
    MainWindow& w = openWithDialogs();
    EXPECT_FALSE(w.isWindowModified());
    typeChannel(1, "36.5");
    EXPECT_TRUE(w.isWindowModified());

    dialogs->path = path("radio-a");
    trigger("saveAction");
    // windowTitle() returns the text with its [*] placeholder, which Qt turns into the modified
    // mark only on display. The modified state therefore has to be asked separately.
    EXPECT_EQ(w.windowTitle().toStdString(), "radio-a.dat[*] - " + w.texts().text("Caption"));
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(ChannelDataFile::load(path("radio-a.dat")), w.image());

    typeChannel(2, "37.5");
    // With no path scripted, a dialog opened by mistake would end as cancelled: the count would
    // rise and the document stay modified, so both checks below would notice.
    dialogs->path.reset();
    trigger("saveAction");
    EXPECT_EQ(dialogs->saveCalls, 1) << "Save writes to the document's file without a dialog";
    EXPECT_FALSE(w.isWindowModified());
    trigger("saveAs");
    EXPECT_EQ(dialogs->saveCalls, 2) << "Save As always asks";

    typeChannel(3, "38.5");
    EXPECT_TRUE(w.isWindowModified());
    // The last save held channels 1 and 2, so a single undo, taking back channel 3, reaches the
    // saved state and clears the mark.
    trigger("undo");
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_FALSE(w.isWindowModified()) << "undone back to the saved state";
}

// One way of replacing or closing the document, and whether it went ahead.
struct SetAsideCase {
    const char* name;
    std::function<void(MainWindow&)> act;
    // Asked only after act has returned, and judged by the state of the window, as the ways leave
    // different traces: an emptied cell, a new title, a closed window.
    std::function<bool(MainWindow&)> wentAhead;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const SetAsideCase& c, std::ostream* os) {
    *os << c.name;
}

class SetAsideTest : public DocumentWindowTest,
                     public ::testing::WithParamInterface<std::tuple<SetAsideCase, PromptAnswer>> {
protected:
    const SetAsideCase& way() const { return std::get<0>(GetParam()); }
    PromptAnswer answer() const { return std::get<1>(GetParam()); }
};

TEST_P(SetAsideTest, AModifiedDocumentAsksAndTheAnswerIsHonoured) {
    MainWindow& w = openWithDialogs();
    ChannelDataFile::save(path("other.dat"), w.image());
    typeChannel(1, "36.5");
    prompts.answersByKey["MsgSaveChanges"] = answer();
    // Further questions a way may put once the changes are dealt with are answered Yes, so the
    // first answer alone decides whether it goes ahead.
    prompts.answersByKey["NewSure"] = PromptAnswer::Yes;
    prompts.answersByKey["MsgOpen"] = PromptAnswer::Yes;
    // Save and open dialogs share this one path. A separate name for Save lets the last line tell
    // by kept.dat alone whether the edit was written: it must exist for Save and be absent for
    // Discard.
    dialogs->path = answer() == PromptAnswer::Save ? path("kept.dat") : path("other.dat");

    way().act(w);

    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.front().key, "MsgSaveChanges");
    EXPECT_EQ(prompts.asked.front().kind, PromptKind::QuestionSaveDiscardCancel);
    EXPECT_EQ(prompts.asked.front().text, "Save the changes to Untitled?");
    if (answer() == PromptAnswer::Cancel) {
        EXPECT_EQ(prompts.asked.size(), 1u) << "nothing more is asked";
        EXPECT_EQ(cell(1, 1), "36.50000");
        EXPECT_TRUE(w.isWindowModified());
        EXPECT_FALSE(way().wentAhead(w));
        return;
    }
    EXPECT_TRUE(way().wentAhead(w)) << w.windowTitle().toStdString();
    EXPECT_EQ(std::filesystem::exists(path("kept.dat")), answer() == PromptAnswer::Save);
}

// Another file dropped on the window, as from a file manager.
void openOther(MainWindow& w) {
    // The events hold only a pointer to this object, which is enough because sendEvent delivers
    // both before the function returns.
    QMimeData data;
    // The fixture's path() is out of reach here, so the folder is derived from the settings file.
    // This works as long as the fixture keeps that file directly in the directory where path()
    // puts other.dat.
    data.setUrls({QUrl::fromLocalFile(
        QString::fromStdString((w.locations().settingsFile.parent_path() / "other.dat").string()))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SetAsideTest,
    ::testing::Combine(
        ::testing::Values(SetAsideCase{"New", [](MainWindow& w) { trigger(w, "newAction"); },
                                       [](MainWindow& w) { return w.screen().table.cell(1, 1).empty(); }},
                          SetAsideCase{"Open", [](MainWindow& w) { trigger(w, "openAction"); },
                                       [](MainWindow& w) {
                                           // Saving chose kept.dat, and so does the open dialog then.
                                           return !w.isWindowModified() && !titleStartsWith(w, "Untitled");
                                       }},
                          SetAsideCase{"RecentOrDropped", openOther,
                                       [](MainWindow& w) { return titleStartsWith(w, "other.dat"); }},
                          SetAsideCase{"Quit", [](MainWindow& w) { trigger(w, "quitAction"); },
                                       [](MainWindow& w) { return !w.isVisible(); }},
                          SetAsideCase{"CloseBox", [](MainWindow& w) { w.close(); },
                                       [](MainWindow& w) { return !w.isVisible(); }}),
        ::testing::Values(PromptAnswer::Save, PromptAnswer::Discard, PromptAnswer::Cancel)),
    [](const auto& info) {
        // Five ways and three answers make fifteen names such as NewSave or CloseBoxCancel.
        // PrintToString goes through the PrintTo for PromptAnswer above; gtest needs names that
        // are unique and free of punctuation.
        return std::string(std::get<0>(info.param).name) + ::testing::PrintToString(std::get<1>(info.param));
    });

TEST_F(DocumentWindowTest, ASaveThatIsCancelledKeepsTheDocumentOpenAndModified) {
    MainWindow& w = openWithDialogs();
    typeChannel(1, "36.5");
    prompts.answersByKey["MsgSaveChanges"] = PromptAnswer::Save;
    // The question is answered with Save, but the file dialog that follows is cancelled. Nothing
    // was written, so going on to close would lose the edit; close() reports the refusal by
    // returning false.
    dialogs->path.reset();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isWindowModified());
}

TEST_F(DocumentWindowTest, AReadIsNotStartedWhenTheQuestionIsCancelled) {
    MainWindow& w = openWithDialogs();
    typeChannel(1, "36.5");
    prompts.answersByKey["MsgSaveChanges"] = PromptAnswer::Cancel;
    trigger("readAction");
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgSaveChanges"}) << "MsgRead is never asked";
    EXPECT_TRUE(w.isWindowModified());
}

TEST_F(DocumentWindowTest, CtrlQQuitsAndCtrlXCutsCells) {
    MainWindow& w = open();
    typeChannel(4, "36.5");
    clickCell(3, 4);
    QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(w.isVisible()) << "Ctrl+X is Cut, not Exit";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "OFF");
    EXPECT_EQ(cell(3, 4), "OFF") << "a programmed channel keeps a tone";
    // An empty transmit frequency is a valid state, that of a receive-only channel, so unlike the
    // tone this cell really becomes blank.
    clickCell(2, 4);
    QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cell(2, 4), "");

    prompts.answersByKey["MsgSaveChanges"] = PromptAnswer::Discard;
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DocumentWindowTest, PastedSpreadsheetTextFillsTheValidCellsAndReportsTheOneRefused) {
    MainWindow& w = open();
    prompts.answersByKey["MsgPasteRefused"] = PromptAnswer::Ok;
    clickCell(1, 2);
    // Tabs separate columns and line ends separate channels, counted from the clicked cell (1, 2).
    // D999N is the third field of the second line and so belongs to column 3 of channel 3.
    QGuiApplication::clipboard()->setText("36.5\t36.6\t67.0\tOFF\tYES\tNO\r\n"
                                          "37.125\t37.2\tD999N\tOFF\tNO\tNO\r\n");
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 2), "36.50000");
    EXPECT_EQ(cell(3, 2), "67.0");
    EXPECT_EQ(cell(5, 2), "YES");
    EXPECT_EQ(cell(1, 3), "37.12500");
    // The refused cell reads OFF while its neighbour on the same line is taken, so one bad field
    // does not stop the rest of the paste.
    EXPECT_EQ(cell(3, 3), "OFF");
    EXPECT_EQ(shownCell(2, 3), "37.20000");
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"MsgPasteRefused"}) << "one box for the paste";
    EXPECT_EQ(prompts.asked[0].detail, "Channel 3, RX tone: \"D999N\" (not one of the tone choices)\n");

    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 2), "") << "one paste, one undo step";
    EXPECT_EQ(cell(1, 3), "");
}

TEST_F(DocumentWindowTest, NoEditCommandRunsWhileTheRadioIsBusy) {
    MainWindow& w = open();
    typeChannel(2, "36.5");
    clickCell(1, 2);
    // A valid frequency, and the current cell is filled with another one, so cut, delete, paste or
    // undo would each change the screen if it ran.
    QGuiApplication::clipboard()->setText("37.5");
    const ScreenModel before = w.screen();
    w.lock(BusyScope::Transfer);
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::Key_Delete),
                                     QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::Key_Z)}) {
        QTest::keySequence(&w, keys);
        EXPECT_EQ(w.screen(), before) << keys.toString().toStdString() << " changed the screen being written";
    }
    for (const char* action : {"cut", "paste", "deleteCells", "undo", "redo"}) {
        EXPECT_FALSE(Child<QAction>(w, action)->isEnabled()) << action;
    }
    // Refreshing the commands from the undo history would enable undo, as there is a step to take
    // back; the lock must outweigh it.
    program->documents().showChanged(); // a read's image arriving says what can be undone
    EXPECT_FALSE(Child<QAction>(w, "undo")->isEnabled()) << "still locked";
    EXPECT_FALSE(Child<QMenu>(w, "editMenu")->menuAction()->isEnabled());

    w.release(BusyScope::Transfer);
    EXPECT_TRUE(Child<QAction>(w, "undo")->isEnabled());
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(cell(1, 2), "") << "editing again once the radio is free";
}

TEST_F(DocumentWindowTest, DeleteOnAnOptionOfAReceiveOnlyChannelSavesWhatTheScreenShows) {
    MainWindow& w = open();
    typeChannel(3, "36.5");
    clickCell(2, 3);
    QTest::keyClick(&w, Qt::Key_Delete); // receive only
    ASSERT_EQ(cell(2, 3), "");
    // Delete on an option puts its neutral choice there and not a blank: NO for busy and shift,
    // OFF for the transmit tone.
    for (int column : {ChannelTable::kBusy, ChannelTable::kShift, ChannelTable::kTxTone}) {
        clickCell(column, 3);
        QTest::keyClick(&w, Qt::Key_Delete);
        EXPECT_EQ(shownCell(column, 3), column == ChannelTable::kTxTone ? "OFF" : "NO");
    }
    // A round trip: the screen is written into the image and the image is read back to the screen.
    // A cell whose shown text differed from what is stored would change here. ASSERT, because
    // after a failed build showImage() would not show what was just edited.
    ASSERT_TRUE(w.buildImage());
    w.showImage(); // what was saved, shown again
    EXPECT_EQ(shownCell(2, 3), "") << "still receive only";
    EXPECT_EQ(shownCell(5, 3), "NO");
    EXPECT_EQ(shownCell(6, 3), "NO");
}

TEST_F(DocumentWindowTest, ThePasteMessageSaysWhatBecameOfFrequenciesOutsideTheBand) {
    MainWindow& w = open();
    struct Case {
        const char* pasted;
        const char* shown;
        std::vector<std::string> told;
    };
    // 44.5 is outside the band yet kept, while 150 is replaced by 35.00000. In the third case the
    // two lines go to channels 5 and 6, so channel 5 shows 44.50000 and both messages are due.
    const Case cases[] = {{"44.5", "44.50000", {"MsgPasteOverFrenqKept"}},
                          {"150", "35.00000", {"MsgPasteOverFrenqReplaced"}},
                          {"44.5\n150", "44.50000", {"MsgPasteOverFrenqKept", "MsgPasteOverFrenqReplaced"}}};
    for (const char* key : {"OverFrenq", "MsgPasteOverFrenqKept", "MsgPasteOverFrenqReplaced"}) {
        prompts.answersByKey[key] = PromptAnswer::Ok; // OverFrenq: the cell left before each paste
    }
    for (const Case& c : cases) {
        clickCell(1, 5);
        prompts.asked.clear();
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cell(1, 5), c.shown) << c.pasted;
        std::erase_if(prompts.asked, [](const Prompt& p) { return p.key == "OverFrenq"; });
        ASSERT_EQ(prompts.asked.size(), 1u) << c.pasted;
        std::string expected;
        for (const std::string& key : c.told) {
            expected += (expected.empty() ? "" : "\n") + w.texts().text(key);
        }
        EXPECT_EQ(prompts.asked[0].text, expected) << c.pasted;
    }
}

TEST_F(DocumentWindowTest, UndoAndRedoAcrossABandChange) {
    MainWindow& w = open();
    typeChannel(1, "36.5");
    prompts.answersByKey["ChangeTypeFrenqSure"] = PromptAnswer::Yes;
    auto* bands = Child<QComboBox>(w, "bandList");
    // The band change empties the channel, and both belong to one step: a single undo has to bring
    // back band index 0 together with the frequency.
    pick(bands, 2);
    ASSERT_EQ(w.screen().bandIndex, 2);
    EXPECT_EQ(cell(1, 1), "");

    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.screen().bandIndex, 0);
    EXPECT_EQ(bands->currentIndex(), 0);
    EXPECT_EQ(shownCell(1, 1), "36.50000");

    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(bands->currentIndex(), 2);
    EXPECT_EQ(cell(1, 1), "");
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(bands->currentIndex(), 2) << "nothing left to redo";
    // Two steps are on the history, so the first undo takes back the band change and the second
    // the typed frequency, which leaves the document as it was opened.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_FALSE(Child<QAction>(w, "undo")->isEnabled());
}

TEST_F(DocumentWindowTest, SettingsListsAndTheTestFrequencyDialogAreEditsToo) {
    MainWindow& w = open();
    pick(Child<QComboBox>(w, "squelchList"), 7);
    EXPECT_TRUE(w.isWindowModified());
    Child<QAction>(w, "undo")->trigger();
    EXPECT_EQ(Child<QComboBox>(w, "squelchList")->currentIndex(), 4);
    EXPECT_FALSE(w.isWindowModified());

    const RadioImage before = w.image();
    trigger("testFrequenciesAction");
    auto* dialog = Child<TestFrequencyDialog>(w, "testFrequencyDialog");
    // This dialog does not block the trigger that opens it, so the test can work on it directly,
    // without the timer that a blocking box needs.
    ASSERT_TRUE(dialog->isVisible());
    auto* frequencies = Child<QTableWidget>(*dialog, "frequencyGrid");
    frequencies->item(1, 1)->setText("36.50000");
    frequencies->item(1, 2)->setText("37.00000");
    Child<QPushButton>(*dialog, "okButton")->click();
    ASSERT_FALSE(dialog->isVisible());
    const RadioImage accepted = w.image();
    ASSERT_NE(accepted, before);
    EXPECT_TRUE(w.isWindowModified());

    trigger("undo");
    EXPECT_EQ(w.image(), before);
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_FALSE(Child<QAction>(w, "undo")->isEnabled()) << "the dialog's OK was one step";
    trigger("redo");
    EXPECT_EQ(w.image(), accepted);
    EXPECT_TRUE(w.isWindowModified());
}

TEST_F(DocumentWindowTest, BackupsOpenAsANewUntitledDocument) {
    MainWindow& w = open();
    RadioImage image = w.image();
    ScreenModel screen;
    screen.table.setCell(1, 1, "37.00000");
    image[0x20] = 0x00; // channel 1 receive frequency 37.00000 as packed BCD
    image[0x21] = 0x00;
    // The lowest byte comes first: read from 0x23 down to 0x20 the digits are 03 70 00 00, that is
    // 037.00000 with five decimals.
    image[0x22] = 0x70;
    image[0x23] = 0x03;
    const std::filesystem::path kept = program->documents().backups().save(image, kReadBackup);
    program->documents().useBackupChooser([&](const std::vector<BackupEntry>& entries) {
        EXPECT_EQ(entries.size(), 1u);
        return std::optional<std::filesystem::path>(entries.front().file);
    });
    trigger("backups");
    EXPECT_EQ(w.image(), image);
    // The bytes come from the backup but the name does not, so the document has no file of its own
    // and a later Save is not tied to the backup.
    EXPECT_TRUE(w.windowTitle().startsWith("Untitled"));
    EXPECT_TRUE(std::filesystem::exists(kept));
}

// Restore asks for its backup through the same file dialogs as every other
// file choice, starting in the backups folder; Cancel does nothing.
TEST_F(DocumentWindowTest, RestoreChoosesItsBackupThroughTheFileDialogs) {
    MainWindow& w = openWithDialogs();
    // No path was scripted, so the file dialog ends as cancelled and no question may follow; what
    // remains to look at is the request the dialog received.
    Child<QAction>(w, "restoreAction")->trigger();
    EXPECT_EQ(dialogs->openCalls, 1);
    EXPECT_EQ(dialogs->lastRequest.filterPattern, "*.dat");
    EXPECT_EQ(dialogs->lastRequest.folder, program->documents().backups().folder().string());
    EXPECT_EQ(dialogs->lastRequest.title, windowTitleText(w.texts().text("restoreRadio")));
    EXPECT_FALSE(dialogs->lastRequest.title.empty());
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(DocumentWindowTest, SavingALongerFileInPlaceAsksBeforeItCutsTheRest) {
    MainWindow& w = openWithDialogs();
    typeChannel(1, "36.5");
    dialogs->path = path("long");
    trigger("saveAction");
    dialogs->path.reset();
    // The stream is a temporary, closed at the end of this statement, so the 4096 extra bytes are
    // in the file before Save looks at it.
    std::ofstream(path("long.dat"), std::ios::binary | std::ios::app) << std::string(4096, 'x');
    typeChannel(2, "37.5");
    prompts.answersByKey["MsgSaveCutsFile"] = PromptAnswer::No;
    trigger("saveAction");
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgSaveCutsFile"});
    EXPECT_TRUE(prompts.asked[0].defaultNo);
    // After No the file keeps its full length, kDataFileSize plus 4096, and the edit stays
    // unsaved; after Yes it shrinks to exactly kDataFileSize.
    EXPECT_EQ(std::filesystem::file_size(path("long.dat")), kDataFileSize + 4096);
    EXPECT_TRUE(w.isWindowModified());

    prompts.answersByKey["MsgSaveCutsFile"] = PromptAnswer::Yes;
    trigger("saveAction");
    EXPECT_EQ(std::filesystem::file_size(path("long.dat")), kDataFileSize);
    EXPECT_EQ(ChannelDataFile::load(path("long.dat")), w.image());
}

TEST_F(DocumentWindowTest, RecentFilesAreKeptInSetupIniAndAMissingOneIsTakenOff) {
    MainWindow& w = openWithDialogs();
    ChannelDataFile::save(path("a.dat"), w.image());
    program->documents().openFile(path("a.dat"));
    // Read back from disk while the program still runs, which shows that opening a file writes the
    // list at once and not first on exit.
    EXPECT_EQ(IniFile::load(settingsFile()).value("recent", "File1"),
              std::filesystem::absolute(path("a.dat")).string());
    QMenu* recent = Child<QMenu>(w, "recentFiles");
    ASSERT_EQ(recent->actions().size(), 1);
    std::filesystem::remove(path("a.dat"));
    prompts.answersByKey["MsgRecentMissing"] = PromptAnswer::Ok;
    // The entry is taken off as a result of its own action being triggered, so the test holds on
    // to the menu and not to the action for the checks after it.
    recent->actions().front()->trigger();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgRecentMissing"});
    EXPECT_TRUE(recent->actions().isEmpty());
    EXPECT_EQ(IniFile::load(settingsFile()).value("recent", "File1"), "");
}

} // namespace
} // namespace lowband
