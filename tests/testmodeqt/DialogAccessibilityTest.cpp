// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs as a screen reader hears them and as the keyboard walks them:
// every control and view says a text of the language in force, and Tab goes
// in reading order.
#include "ScriptedMainWindow.h"
#include "app/qt/BackupsDialog.h"
#include "app/qt/ConnectionDoctorDialog.h"
#include "app/qt/DifferencesDialog.h"
#include "app/qt/SerialLogWindow.h"
#include "files_print/RecordingCanvas.h"
#include "filesqt/ScriptedFileDialogs.h"
#include "fleet/qt/FleetBenchDialog.h"
#include "settings/IniFile.h"
#include "support/Child.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFolder.h"
#include "testmode/qt/ServiceRecordsDialog.h"
#include "testmode/qt/TestFrequencyDialog.h"
#include "testmode/qt/TestModeDialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lowband::testing {
namespace {

std::string languageFile(const std::string& language) {
    return std::string(LOWBAND_SOURCE_DIR "/lang/") + language + ".ini";
}

LanguageTexts shipped(const std::string& language) {
    return LanguageTexts::fromFile(IniFile::load(languageFile(language)), language);
}

// Every text of a language file as read out: without accelerator marks.
std::set<std::string> spokenTexts(const std::string& language) {
    const IniFile file = IniFile::load(languageFile(language));
    std::set<std::string> spoken;
    for (const IniFile::SectionKeys& section : file.sectionsAndKeys()) {
        for (const std::string& key : section.keys) {
            const std::string value = *file.value(section.section, key);
            spoken.insert(value);
            spoken.insert(windowTitleText(value));
        }
    }
    return spoken;
}

// What the keyboard reaches (a focus proxy passes the focus on) and every view.
bool readOut(QWidget* widget) {
    if (!widget->isVisible() || qobject_cast<QHeaderView*>(widget) != nullptr) {
        return false;
    }
    const bool focusable = (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr;
    return focusable || qobject_cast<QAbstractItemView*>(widget) != nullptr ||
           qobject_cast<QPlainTextEdit*>(widget) != nullptr;
}

// A list on Linux says its current item as its name and its label through
// the relation to the label, which is what a screen reader reads for it.
QString spokenName(QAccessibleInterface& accessible) {
    if (accessible.role() == QAccessible::ComboBox) {
        for (const auto& [label, relation] : accessible.relations(QAccessible::Label)) {
            return label->text(QAccessible::Name);
        }
    }
    return accessible.text(QAccessible::Name);
}

// Each control read out says a text of the language file, with no accelerator left in it.
void expectSpokenIn(QWidget& window, const std::string& language) {
    window.show();
    QApplication::processEvents();
    const std::set<std::string> spoken = spokenTexts(language);
    int controls = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!readOut(widget)) {
            continue;
        }
        ++controls;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        const std::string name = spokenName(*accessible).toStdString();
        const std::string where = window.objectName().toStdString() + " " +
                                  widget->metaObject()->className() + " " +
                                  widget->objectName().toStdString();
        EXPECT_FALSE(name.empty()) << where;
        EXPECT_EQ(name.find('&'), std::string::npos) << where << ": " << name;
        EXPECT_TRUE(spoken.contains(name)) << where << " says \"" << name << "\", no " << language << " text";
    }
    EXPECT_GE(controls, 3) << window.objectName().toStdString();
}

// The bench's port: never opened here.
class NoCable : public PortChoice {
public:
    int portNumber() const override { return 1; }
    std::string portDevice() const override { return "/dev/null"; }
};

class DialogAccessibilityTest : public ::testing::Test {
protected:
    DialogAccessibilityTest() {
        ServiceSession session = ServiceSession::begin({0x50, 0x4C, 0x42, 0x34, 0x37, 0xF4, 0x01, 0x00},
                                                       "COM1", AlignmentValues{}, 1798200000);
        session.stored(1, 103, 103, 1798200060);
        session.end(session.finalAlignment, 1798200120);
        store.save(session);
        window.radioImage.bytes().fill(0xFF);
    }

    using Open = std::function<std::unique_ptr<QWidget>()>;
    // Each dialog as its command opens it, in the texts now in force.
    std::vector<Open> dialogs() {
        return {
            [this] { return std::make_unique<TestModeDialog>(texts, prompts); },
            [this] { return std::make_unique<TestFrequencyDialog>(window, texts, prompts); },
            [this] { return std::make_unique<ServiceRecordsDialog>(store, texts, prompts, files, printer); },
            [this] {
                return std::make_unique<FleetBenchDialog>(
                    FleetSession::Plan{window.radioImage, "plan.dat", "0123", false}, backups, cable, prompts,
                    files, texts);
            },
            [this] {
                BackupEntry entry;
                entry.file = folder.path() / "backups" / "read.dat";
                entry.taken = "2026-12-25 12:00";
                entry.band = "M1";
                return std::make_unique<BackupsDialog>(std::vector<BackupEntry>{entry, entry}, texts);
            },
            [this] { return std::make_unique<ConnectionDoctorDialog>(texts, SystemRoot(folder.path())); },
            [this] {
                auto verify = std::make_unique<DifferencesDialog>(texts);
                verify->showRows("2", {{"Channel 1", "36.50000", "37.00000"}, {"band", "M1", "M2"}});
                return verify;
            },
            [this] {
                auto log = std::make_unique<SerialLogWindow>();
                log->applyTexts(texts);
                return log;
            },
        };
    }

    // Tab from the focus on, the controls it reaches.
    static std::vector<std::string> tabWalk(int presses) {
        std::vector<std::string> reached;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
        return reached;
    }

    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    TestFolder folder{"i24b-dialogs"};
    LanguageTexts texts = shipped("english");
    ScriptedPrompts prompts = ScriptedPrompts::answeringUnscripted();
    ScriptedMainWindow window;
    ServiceRecordStore store{folder.path() / "service"};
    ScriptedFileDialogs files;
    RecordingCanvas printer;
    BackupStore backups{folder.path() / "backups"};
    NoCable cable;
};

TEST_F(DialogAccessibilityTest, EveryControlSaysItsNameInTheLanguageInForce) {
    for (const char* language : {"english", "chinese"}) {
        SCOPED_TRACE(language);
        texts = shipped(language);
        for (const Open& open : dialogs()) {
            expectSpokenIn(*open(), language);
        }
    }
}

// The windows that live on through a language switch take the new texts.
TEST_F(DialogAccessibilityTest, LongLivedWindowsSayTheNewLanguageAfterASwitch) {
    TestModeDialog test(texts, prompts);
    TestFrequencyDialog frequencies(window, texts, prompts);
    SerialLogWindow log;
    log.applyTexts(texts);
    texts = shipped("chinese");
    test.applyTexts();
    frequencies.applyTexts();
    log.applyTexts(texts);
    for (QWidget* shown : std::initializer_list<QWidget*>{&test, &frequencies, &log}) {
        expectSpokenIn(*shown, "chinese");
    }
    EXPECT_EQ(Child<QWidget>(test, "stepButtons")->accessibleDescription().toStdString(),
              texts.text("AccStepButtonsHelp"));
}

// A test frequency says its channel, column and value, as typed and in the language in force.
TEST_F(DialogAccessibilityTest, ATestFrequencyCellSaysItsChannelColumnAndValue) {
    TestFrequencyDialog dialog(window, texts, prompts);
    activate(dialog);
    auto* grid = Child<QTableWidget>(dialog, "frequencyGrid");
    auto* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    ASSERT_NE(table, nullptr);
    auto spoken = [table](int row, int column) {
        return table->cellAt(row, column)->text(QAccessible::Name).toStdString();
    };
    EXPECT_EQ(spoken(3, 2), "Channel 3, transmit frequency, empty");
    grid->item(3, 1)->setText("36.5"); // as a closed editor leaves it
    EXPECT_EQ(spoken(3, 1), "Channel 3, receive frequency, 36.5");
    texts = shipped("chinese");
    dialog.applyTexts();
    EXPECT_EQ(spoken(3, 1), "信道 3，接收频率，36.5");
    EXPECT_EQ(spoken(16, 2), "信道 16，发射频率，空");
}

// The channel group row by row, then the adjustment down the dialog; with
// every control enabled, as they are in turn while adjusting.
TEST_F(DialogAccessibilityTest, TabGoesThroughTheTestDialogInReadingOrder) {
    TestModeDialog dialog(texts, prompts);
    activate(dialog);
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        control->setEnabled(true);
    }
    Child<QWidget>(dialog, "testChannelList")->setFocus(Qt::TabFocusReason);
    const std::vector<std::string> expected = {"setButton",        "toneList",        "receiveIndicator",
                                               "fineAdjustButton", "adjustmentItem0", "stepButtons",
                                               "finishButton",     "backButton",      "log",
                                               "serviceNote",      "closeButton",     "testChannelList"};
    EXPECT_EQ(tabWalk(static_cast<int>(expected.size())), expected);
}

// The roster's arrows go through its rows; Tab leaves it for the buttons.
TEST_F(DialogAccessibilityTest, TabGoesFromTheRosterThroughTheBenchButtons) {
    FleetBenchDialog dialog({window.radioImage, "plan.dat", "0123", false}, backups, cable, prompts, files,
                            texts);
    activate(dialog);
    auto* roster = Child<QTableWidget>(dialog, "fleetRoster");
    for (int row = 0; row < 2; ++row) {
        roster->insertRow(row);
        for (int column = 0; column < roster->columnCount(); ++column) {
            roster->setItem(row, column, new QTableWidgetItem("cell"));
        }
    }
    for (QWidget* button : dialog.findChildren<QPushButton*>()) {
        button->setEnabled(true);
    }
    roster->setFocus(Qt::TabFocusReason);
    roster->setCurrentCell(0, 0);
    EXPECT_EQ(tabWalk(6), (std::vector<std::string>{"fleetStart", "fleetStop", "fleetPrint", "fleetPdf",
                                                    "fleetClose", "fleetRoster"}));
}

} // namespace
} // namespace lowband::testing
