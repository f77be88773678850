// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/qt/DocumentView.h"
#include "app/qt/QtTranslations.h"
#include "document/ChannelDocument.h"
#include "link/BusyLock.h"
#include "link/LinkSetup.h"
#include "link/PortChoice.h"
#include "link/TransferProgress.h"
#include "radio/ChannelScreen.h"
#include "radio/ChannelTableEditor.h"
#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"
#include "settings/SettingsFile.h"
#include "settings/LanguageSetup.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"
#include "testmode/PollLimit.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QShortcut;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace lowband {

class AboutDialog;
class ShortcutsDialog;
class StagedRepaint;
class ChannelCellDelegate;
class ChannelGrid;
class ChannelGridModel;
class DocumentController;
class FleetBenchController;
class FileMenuController;
class PortMenu;
class RadioLinkController;
class SerialLogWindow;
class TestModeController;

// The main window: menus, tool bar, the channel table and the function
// settings over the one RadioImage of the run. Widgets are private and carry
// objectNames that say what they are.
//
// File commands hand over to the files area, Read and Write to the link, Test
// mode and Test frequencies to test mode. Those areas see the window only
// through the interfaces it implements (the channel screen, the transfer
// progress, the busy lock, the chosen port, the poll limit), never its widgets.
class MainWindow : public QMainWindow,
                   public DocumentView,
                   public TransferProgress,
                   public BusyLock,
                   public PortChoice,
                   public PollLimit {
    Q_OBJECT
public:
    // A view over `document`, with `linkSetup` behind the Port and Program
    // menus and the language and the window's place kept in `settings`; all
    // three belong to the application and outlive the window.
    MainWindow(Prompts& prompts, LanguageSetup languageSetup, SettingsFile& settings, ChannelDocument& document,
               LinkSetup& linkSetup, QWidget* parent = nullptr);
    ~MainWindow() override;

    RadioImage& image() override { return document_.image(); }
    ScreenModel& screen() override { return document_.screen(); }
    const LanguageTexts& texts() const { return texts_; }
    const AppLocations& locations() const { return languageSetup_.locations(); }
    int portNumber() const override;

    // The caption that titles the window's message boxes.
    std::string caption() const { return texts_.text("Caption"); }
    // A message box by text key, titled with the caption.
    PromptAnswer ask(PromptKind kind, const std::string& key, std::string detail = {});
    // The application's error box for a failure of the system (a file, a device).
    void showSystemError(const std::string& message);

    // Image to screen: the table, the six settings and the band (which becomes
    // the band in force). Editors open on a cell are closed first.
    void showImage() override;
    // The cell still being edited is committed and checked as if the selection
    // had left it, then every programmed row is completed, then screen to image.
    // False (after the box that says why) when a cell has no image form; the
    // image is unchanged then.
    bool buildImage() override;
    // Commits a text editor or an in-cell list open on the current cell and runs
    // the checks of leaving it; the cell stays current. False (after the box
    // that says why) when its text is no frequency.
    bool commitPendingCellEdit() override;
    bool channelTableEmpty() const override;
    // The status bar's line: what has just happened.
    void showStatus(const QString& text);
    // The widgets show the screen model again after it was changed in place.
    void showScreen();
    // Set by a successful read, never cleared.
    bool radioWasRead() const override;

    // Loads the texts named by setup.ini and applies them; false (after the
    // error box naming setup.ini) when setup.ini cannot be read or written.
    bool loadLanguage();

    // ChannelScreen
    std::string& bandLowEdgeText() override { return document_.bandLowEdgeText(); }
    // A read's image: kept as a backup, a new document from the port, shown.
    void showReadImage() override;
    // DocumentView
    void showDocument() override;
    CellRange selectedCells() const override;
    // TransferProgress
    void showProgress() override;
    void hideProgress() override;
    void resetProgress(int maximum) override;
    void setProgress(const std::string& label, int position) override;
    // BusyLock
    void lock(BusyScope scope) override;
    void release(BusyScope scope) override;
    // PortChoice
    void exchangeStarting() override;
    std::string portDevice() const override;
    // PollLimit
    int pollLimit() const override;

    // The controllers the window's commands go to, made by the application.
    struct Controllers {
        PortMenu& ports;
        RadioLinkController& link;
        FileMenuController& files;
        TestModeController& testMode;
        DocumentController& documents;
        FleetBenchController& fleet;
    };
    // Wires the commands to the controllers and places the document's commands.
    void attach(const Controllers& controllers);
    // The Port menu, for the items of the port choice.
    QMenu* portsMenu() { return portMenu_; }
    // A file named on the command line: opened, or a box that says why not.
    void openAtStartUp(const std::string& path);

public slots:
    void newChannels();
    void openFile();
    void saveFile();
    void printChannels();
    void quit();
    void readRadio();
    void writeRadio();
    void verifyRadio();
    void restoreRadio();
    void showSerialLog();
    void cancelExchange();
    void enterTestMode();
    void editTestFrequencies();
    void showAbout();
    void showShortcuts();
    void openManual();
    void toggleStatusBar();
    void switchLanguage();
    void togglePollLimit();
    // Keeps the window's size and place in setup.ini for the next run.
    void storeGeometry() const;
    void cellSelected(int column, int row);
    void enterPressedInGrid();
    void bandChosen(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void prepareGreyedToolPictures() const;
    void buildMenus();
    // The port in the status bar's right part.
    void showChosenPort();
    void applyStatusTips();
    void buildToolBar();
    void buildClientArea(QWidget* client);
    void buildSettings();
    void buildProgressPanel();
    void layOutClientPanel();
    void setKeyboardOrder();
    void showFocus();
    void placeProgressPanel();
    void placeOnScreen();
    void showStartState();
    void applyTexts();
    void applySettingTexts();
    void buildLinkItems();
    void showLinkOptions();
    void putDefaultSettings();
    void report(const CellLeaveResult& result);
    void announce(const std::string& message);
    void showTableHelp();
    void showTableHelpAfterMove();
    void applyAccessibleTexts();
    void focusFirstChannel();
    void focusNextPane(bool forward);
    QWidget* firstToolButton() const;
    std::vector<QToolButton*> toolButtons() const;
    void showCellEdit(const CellLeaveResult& result);
    void moveGridTo(CellPosition cell);
    void setTransferControlsEnabled(bool enabled);
    void setMenusEnabled(bool enabled);
    void buildDocumentCommands();
    void applyDocumentTexts();
    void settingChosen(int FunctionSettings::*setting, int index);

    Prompts& prompts_;
    LanguageSetup languageSetup_;
    LanguageTexts texts_;
    bool languageFileMissingTold_ = false; // said once a run
    QtTranslations qtTranslations_;
    SettingsFile& settings_;
    LinkSetup& linkSetup_;
    ChannelDocument& document_;
    ScreenModel& screen_; // the document's

    // Widgets, top to bottom.
    QMenuBar* menuBar_;
    QMenu *fileMenu_, *programMenu_, *portMenu_, *viewMenu_, *helpMenu_;
    QAction *newAction_, *openAction_, *saveAction_, *printSeparator_, *printAction_, *quitSeparator_,
        *quitAction_;
    QAction *csvSeparator_, *exportCsvAction_, *importCsvAction_;
    QAction *readAction_, *writeAction_, *testModeAction_, *testFrequenciesAction_;
    QAction* programFleetAction_;
    QAction *verifyAction_, *restoreAction_, *backupBeforeWriteAction_, *verifyAfterWriteAction_,
        *serialLogAction_;
    PortMenu* portList_ = nullptr;
    SerialLogWindow* serialLog_;
    QShortcut* cancelShortcut_;
    QAction *toolBarAction_, *statusBarAction_, *languageAction_, *aboutAction_, *shortcutsAction_,
        *manualAction_;
    QToolBar* toolBar_;
    QToolButton *newButton_, *openButton_, *saveButton_, *printButton_, *readButton_, *writeButton_,
        *testModeButton_, *aboutButton_, *pollLimitButton_;
    QLabel* tableTitle_;
    QFrame* clientPanel_;
    ChannelGrid* channelGrid_;
    QGroupBox *radioGroup_, *functionsGroup_;
    QLabel *modelLabel_, *bandLabel_;
    QComboBox *bandList_, *modelList_;
    // The six function settings, in the order of functionSettingLists().
    std::array<QLabel*, 6> settingLabels_;
    std::array<QComboBox*, 6> settingLists_;
    QFrame* pollLimitPanel_;
    QLabel* pollLimitImage_;
    QComboBox* pollLimitList_;
    QStatusBar* statusBar_;
    QLabel* statusText_;
    QLabel* statusPort_;
    QFrame* progressPanel_;
    QLabel *progressLabel_, *progressNote_, *progressTitle_;
    QProgressBar* progressBar_;
    QPushButton* cancelButton_;
    AboutDialog* aboutDialog_;
    ShortcutsDialog* shortcutsDialog_;

    ChannelGridModel* gridModel_;
    ChannelCellDelegate* cellDelegate_;
    std::vector<std::pair<QAction*, bool>> lockedItems_; // menu items a transfer lock disabled
    StagedRepaint* lockRepaint_;
    bool placed_ = false;
    bool refusalJustTold_ = false; // by the editor closed in the move being handled
    RadioLinkController* link_ = nullptr;
    TestModeController* testMode_ = nullptr;
    FileMenuController* files_ = nullptr;
    DocumentController* documents_ = nullptr;
    FleetBenchController* fleet_ = nullptr;
    QMenu* editMenu_ = nullptr;
};

} // namespace lowband
