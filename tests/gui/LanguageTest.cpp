// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/qt/SplashScreen.h"
#include "settings/IniFile.h"

#include "testmode/qt/TestFrequencyDialog.h"
#include "testmode/qt/TestModeController.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace lowband {
namespace {

using Language = MainWindowFixture;

// Triggers languageAction on a running window and compares the texts shown with the entries of
// chinese.ini or with literal ones. The choice lives in setup.ini: a test writes it before the
// window opens and reads it back after a switch. Channels and settings must come through a switch
// unchanged. The last cases cover a language without a file, where the built-in texts stand in,
// and a settings file that cannot be written, where the language must stay as it was.
TEST_F(Language, SwitchKeepsTableAndSettingsAndChangesTheTexts) {
    MainWindow& w = open();
    const IniFile chinese = IniFile::load(std::string(LOWBAND_BIN_DIR) + "/chinese.ini");
    // The arguments are column, then row, so both values go to channel 4: column 1 is its receive
    // frequency and column 3 its receive tone.
    w.screen().table.setCell(1, 4, "36.50000");
    w.screen().table.setCell(3, 4, "D023N");
    // These indexes decide the texts expected below: 1 shows as MNarrow in the bandwidth list and
    // as MDisable in the battery save list.
    w.screen().settings.monitor = 1;
    w.screen().settings.bandwidth = 1;
    w.screen().settings.batterySave = 1;
    w.showScreen();
    // A copy, not a reference: compared with the live table itself, the loop below could not fail.
    const ChannelTable tableBefore = w.screen().table;

    Child<QAction>(w, "languageAction")->trigger();

    EXPECT_EQ(IniFile::load(settingsFile()).value("setup", "language"), "chinese");
    EXPECT_EQ(w.texts().languageName(), "chinese");
    // The [*] is Qt's placeholder for the modified mark. windowTitle() gives it back as it was
    // set, so it belongs in the expected text.
    EXPECT_EQ(w.windowTitle().toStdString(), "未命名[*] - " + *chinese.value("cnmain", "Caption"));
    EXPECT_EQ(Child<QMenu>(w, "fileMenu")->title().toStdString(), *chinese.value("cnMenu", "LFile"));
    EXPECT_EQ(shownCell(1, 0).toStdString(), *chinese.value("cnmain", "Rx"));
    EXPECT_EQ(Child<QComboBox>(w, "bandwidthList")->currentText().toStdString(),
              *chinese.value("cnmain", "MNarrow"));
    EXPECT_EQ(Child<QComboBox>(w, "monitorList")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>(w, "batterySaveList")->currentText().toStdString(),
              *chinese.value("cnmain", "MDisable"));
    // Row 0 is left out because the grid shows its column headers there, and those do change with
    // the language.
    for (int row = 1; row <= 16; ++row) {
        for (int column = 0; column <= 6; ++column) {
            EXPECT_EQ(cell(column, row), tableBefore.cell(column, row));
        }
    }
    // Message boxes speak the new language at once.
    w.screen().table.clearChannels();
    // Writing an empty table is refused with a box, which makes it an easy way to get one after
    // the switch.
    prompts.answers = {PromptAnswer::Ok};
    Child<QAction>(w, "writeAction")->trigger();
    EXPECT_EQ(prompts.asked.at(0).text, *chinese.value("Msg", "MsgIsempty"));
    EXPECT_EQ(prompts.asked.at(0).title, *chinese.value("cnmain", "Caption"));

    // The same action leads back, so a second trigger must restore English both in setup.ini and
    // in the texts in force.
    Child<QAction>(w, "languageAction")->trigger();
    EXPECT_EQ(IniFile::load(settingsFile()).value("setup", "language"), "english");
    EXPECT_EQ(w.texts().languageName(), "english");
}

// A switch reaches every window that is already made, and Qt's own texts.
TEST_F(Language, SwitchReTextsTheTestDialogsAndQtsOwnTexts) {
    MainWindow& w = open();
    const IniFile chinese = IniFile::load(std::string(LOWBAND_BIN_DIR) + "/chinese.ini");
    // Qt's own wording before any switch, kept as the yardstick: it must differ under Chinese and
    // be the same again after the switch back.
    const QString qtYes = QCoreApplication::translate("QPlatformTheme", "&Yes");

    Child<QAction>(w, "languageAction")->trigger();

    // The reference is held across the second switch, so the closeButton check at the end looks at
    // a dialog that existed when the language changed.
    TestModeDialog& test = program->testMode().testDialog();
    EXPECT_EQ(test.windowTitle().toStdString(), *chinese.value("cntest", "LFtestCaption"));
    EXPECT_EQ(Child<QPushButton>(test, "closeButton")->text().toStdString(),
              *chinese.value("cntest", "Bclose"));
    EXPECT_EQ(Child<QPushButton>(test, "setButton")->text().toStdString(), *chinese.value("cntest", "Bset"));
    EXPECT_EQ(Child<QRadioButton>(test, "receiveIndicator")->text().toStdString(),
              *chinese.value("cntest", "RxIndicator"));
    EXPECT_EQ(Child<QRadioButton>(test, "adjustmentItem0")->text().toStdString(),
              *chinese.value("cntest", "Frenq"));

    // This dialog has no caption entry of its own in the check: its title is the menu text put
    // through windowTitleText, and the first tab must repeat that title.
    TestFrequencyDialog& frequencies = program->testMode().testFrequencyDialog();
    EXPECT_EQ(frequencies.windowTitle().toStdString(),
              windowTitleText(*chinese.value("cnMenu", "testFrenq")));
    EXPECT_EQ(Child<QTabWidget>(frequencies, "frequencyTabs")->tabText(0), frequencies.windowTitle());
    EXPECT_EQ(Child<QPushButton>(frequencies, "okButton")->text().toStdString(),
              *chinese.value("cntest", "Bfinish"));
    EXPECT_EQ(Child<QPushButton>(frequencies, "cancelButton")->text().toStdString(),
              *chinese.value("cntest", "Bcannel"));
    EXPECT_EQ(Child<QTableWidget>(frequencies, "frequencyGrid")->item(0, 1)->text().toStdString(),
              *chinese.value("cnmain", "Rx"));

    // Only a difference is asked for, as the Chinese wording is Qt's own and not taken from
    // chinese.ini.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), qtYes)
        << "Qt's Chinese texts are in force";

    Child<QAction>(w, "languageAction")->trigger();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), qtYes);
    EXPECT_EQ(Child<QPushButton>(test, "closeButton")->text(), "&Close");
}

// Texts the window builds in code speak Chinese too: the splash (shown before
// any language file is read), the channel-number headers and a cell's error.
TEST_F(Language, ChineseReachesTheSplashTheChannelHeadersAndTheCellErrors) {
    // Replaces the English settings that SetUp wrote. It has to happen before LanguageSetup and
    // open(), which take the language from this file; the English locale passed below must lose to
    // it.
    writeSettings("[setup]\nFirst=1\nlanguage=chinese\n");
    const IniFile chinese = IniFile::load(std::string(LOWBAND_BIN_DIR) + "/chinese.ini");
    const LanguageSetup setup(locations(), "en_US.UTF-8");
    ASSERT_EQ(setup.languageName(), "chinese") << "setup.ini, not the locale";
    // The empty IniFile stands for the moment before a language file is read, so the Chinese text
    // can come only from what is built in for that language name.
    const SplashScreen splash(LanguageTexts::fromFile(IniFile(), setup.languageName()));
    EXPECT_EQ(Child<QLabel>(splash, "loadingLabel")->text().toStdString(), "正在加载...");

    MainWindow& w = open();
    EXPECT_EQ(shownCell(0, 0).toStdString(), "信道");
    // ... and whole, not cut to "...": its column holds the header and a cell's margins.
    const ChannelGrid* table = grid();
    // Measured in the grid's own font, so the bound moves with the font the platform picks instead
    // of being a fixed number of pixels.
    EXPECT_GE(table->columnWidth(0), table->fontMetrics().horizontalAdvance(QStringLiteral("信道")) + 6);
    EXPECT_EQ(Child<QTableWidget>(program->testMode().testFrequencyDialog(), "frequencyGrid")
                  ->item(0, 0)
                  ->text()
                  .toStdString(),
              "信道");

    prompts.answersByKey["MsgPasteRefused"] = PromptAnswer::Ok;
    clickCell(1, 2);
    // The fields are separated by tabs and start at the clicked cell, column 1 of channel 2. The
    // third one, D999N, therefore meets column 3, the receive tone. DCS codes are written in
    // octal, so 999 cannot be one. The expected detail has a single line, which means the two
    // short frequencies must not be reported.
    QGuiApplication::clipboard()->setText("37.125\t37.2\tD999N\tOFF\tNO\tNO\r\n");
    QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(prompts.asked.size(), 1U);
    EXPECT_EQ(prompts.asked[0].detail, "信道 2，" + *chinese.value("cnmain", "RCtcss") + "：“D999N”（" +
                                           *chinese.value("Msg", "RefusedNotTone") + "）\n");
}

TEST_F(Language, MissingLanguageFileIsToldOnceAndShowsTheBuiltInTexts) {
    writeSettings("[setup]\nFirst=1\nlanguage=klingon\n");
    // Scripted before open(), because the box comes up while the window is being made.
    prompts.answers = {PromptAnswer::Ok};
    MainWindow& w = open();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked[0].text, "No language file \"klingon.ini\" in " + std::string(LOWBAND_BIN_DIR) +
                                         ": the built-in texts are used.");
    // Emptied so that the last check on this list sees only what came after start-up. Loading the
    // language again must succeed and stay silent, although the file is still not there.
    prompts.asked.clear();
    EXPECT_TRUE(w.loadLanguage());
    EXPECT_EQ(w.windowTitle(), "Untitled[*] - Lowband radio programmer");
    EXPECT_EQ(Child<QMenu>(w, "fileMenu")->title(), "&File");
    EXPECT_EQ(Child<QAction>(w, "statusBarAction")->text(), "&Status bar");
    EXPECT_EQ(Child<QGroupBox>(w, "radioGroup")->title(), "Radio");
    EXPECT_EQ(Child<QComboBox>(w, "beepList")->itemText(0), "On");
    EXPECT_EQ(Child<QComboBox>(w, "monitorList")->currentText(), "Monitor 4");
    EXPECT_EQ(Child<QLabel>(w, "statusText")->text().toStdString(), LanguageTexts{}.text("Statebar"));
    EXPECT_EQ(shownCell(0, 0), "CH");
    EXPECT_EQ(shownCell(5, 0), "Busy lock");
    EXPECT_TRUE(prompts.asked.empty()); // told once a run
    // Switching from an unknown name writes "english".
    Child<QAction>(w, "languageAction")->trigger();
    EXPECT_EQ(IniFile::load(settingsFile()).value("setup", "language"), "english");
    EXPECT_EQ(w.texts().languageName(), "english");
}

TEST_F(Language, SetupIniThatCannotBeWrittenGetsTheErrorBoxNamingIt) {
    // First start with a settings file that cannot be made: its folder is a file.
    std::ofstream(dir_.path() / "blocked") << "x";
    // A path below a plain file cannot be created whatever rights the user has, so the write fails
    // for an administrator too, which a read-only folder would not ensure.
    AppLocations where = locations();
    where.settingsFile = dir_.path() / "blocked" / "setup.ini";
    prompts.answers = {PromptAnswer::Ok};
    MainWindow& w = open(where);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked[0].title, w.caption()) << "one title for every box";
    // Only the path is searched for, which leaves the wording around it open; the whole text is
    // printed if it is not found.
    EXPECT_NE(prompts.asked[0].text.find(where.settingsFile.string()), std::string::npos)
        << prompts.asked[0].text;
    // Nothing from a language file; the window is still usable with the built-in texts.
    EXPECT_EQ(w.windowTitle(), "Untitled[*] - Lowband radio programmer");
    EXPECT_EQ(Child<QComboBox>(w, "timeOutList")->currentText(), "180s");
    EXPECT_TRUE(w.channelTableEmpty());

    // A switch that cannot write leaves the language as it was.
    prompts.answers = {PromptAnswer::Ok};
    Child<QAction>(w, "languageAction")->trigger();
    // The box from start-up is still in the list, so two in all means that the failed switch added
    // exactly one.
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(w.windowTitle(), "Untitled[*] - Lowband radio programmer");
}

} // namespace
} // namespace lowband
