// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/MainWindow.h"

#include "app/qt/AboutDialog.h"
#include "app/qt/ChannelCellDelegate.h"
#include "app/qt/ChannelGrid.h"
#include "app/qt/ChannelGridModel.h"
#include "app/qt/DocumentController.h"
#include "app/qt/PortMenu.h"
#include "app/qt/SerialLogWindow.h"
#include "app/qt/ShortcutsDialog.h"
#include "app/qt/StagedRepaint.h"
#include "app/qt/ToolIcons.h"
#include "app/qt/WindowGeometryStore.h"
#include "files/FileCommands.h"
#include "lowband/Version.h"
#include "files/qt/FileMenuController.h"
#include "fleet/qt/FleetBenchController.h"
#include "link/qt/RadioLinkController.h"
#include "radio/Bands.h"
#include "radio/FunctionSettingLists.h"
#include "radio/ImageTransfer.h"
#include "radio/ValueEncodings.h"
#include "settings/IniFile.h"
#include "settings/ServiceSetting.h"
#include "testmode/qt/TestModeController.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace lowband {

namespace {

// The design at its own size: the area under the menus (tool bar, title, the
// table's panel, status bar) ...
constexpr int kClientHeight = 405;
constexpr int kToolBarHeight = 22;
constexpr int kTitleHeight = 22;
constexpr int kStatusBarHeight = 19;
// ... the table with the progress panel over it ...
constexpr QRect kDesignedGrid(6, 6, 461, 328);
constexpr QPoint kDesignedProgressPlace(48, 128); // in the table's panel
constexpr QSize kProgressSize(392, 68);
constexpr QMargins kProgressMargins(20, 4, 17, 4);
constexpr int kProgressTitleHeight = 17;
constexpr int kProgressLabelHeight = 15;
constexpr int kProgressBarHeight = 9;
constexpr QSize kCancelSize(75, 20);
// ... the two groups of settings beside it ...
constexpr int kRadioGroupLeft = 472;
constexpr int kRadioGroupTop = 2;
constexpr int kFunctionsGroupLeft = 473;
constexpr int kFunctionsGroupTop = 84;
constexpr int kSettingsRightMargin = 4;
constexpr QSize kRadioGroupSize(203, 81);
constexpr QSize kFunctionsGroupSize(203, 250);
// ... and their rows: a label, then its list.
constexpr QMargins kBandRows(8, 34, 5, 0);
constexpr QMargins kSettingRows(8, 18, 12, 0);
constexpr int kBandLabelWidth = 48;
constexpr int kSettingLabelWidth = 80;
constexpr int kLabelToList = 2;
constexpr int kListHeight = 22;
constexpr int kListSpacing = 4;
constexpr QMargins kPollLimitPlace(20, 10, 0, 0);
constexpr int kPollLimitMargin = 5;
constexpr int kPollLimitImageHeight = 46;
constexpr int kPollLimitWidth = 156;
// The in-cell lists at the designed column widths.
constexpr int kRowHeight = 18;
constexpr int kUsualPollLimit = 230; // item 13 of the poll-limit list
constexpr std::array<int, ChannelTable::kColumns> kColumnWidths = {28, 80, 80, 70, 70, 60, 60};
constexpr int kCellPadding = 8; // a cell's margins and its grid line

QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

template <typename T> T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Rows of labels and lists in a group, the first list and the right edge where
// the design puts them: the first list reaches into the room the style keeps
// for the title. Setting the title gives the group the style's margins again.
void placeRows(QGroupBox& group, QMargins designed) {
    group.setContentsMargins(designed.left(), designed.top(), designed.right(),
                             group.contentsMargins().bottom());
    group.layout()->setContentsMargins(0, 0, 0, 0);
}

// The README of an installation beside the program (wherever its prefix was
// moved), else where the package puts it.
std::filesystem::path installedManual(const std::filesystem::path& programDir) {
    const std::filesystem::path beside = programDir / ".." / "share" / "doc" / "lowband" / "README.md";
    std::error_code missing;
    return std::filesystem::exists(beside, missing) ? beside.lexically_normal()
                                                     : std::filesystem::path(LOWBAND_DOC_FOLDER) / "README.md";
}

// The status bar's line for each menu command, by the command's object name.
constexpr std::pair<const char*, const char*> kStatusTips[] = {
        {"newAction", "TipNew"},
        {"openAction", "TipOpen"},
        {"saveAction", "TipSave"},
        {"saveAs", "TipSaveAs"},
        {"exportCsvAction", "TipExportCsv"},
        {"importCsvAction", "TipImportCsv"},
        {"printAction", "TipPrint"},
        {"printPreview", "TipPrintPreview"},
        {"exportPdf", "TipExportPdf"},
        {"backups", "TipBackups"},
        {"quitAction", "TipQuit"},
        {"undo", "TipUndo"},
        {"redo", "TipRedo"},
        {"cut", "TipCut"},
        {"copy", "TipCopy"},
        {"paste", "TipPaste"},
        {"deleteCells", "TipDelete"},
        {"readAction", "TipRead"},
        {"writeAction", "TipWrite"},
        {"verifyAction", "TipVerify"},
        {"restoreAction", "TipRestore"},
        {"testModeAction", "TipTestMode"},
        {"testFrequenciesAction", "TipTestFrequencies"},
        {"backupBeforeWriteAction", "TipBackupBeforeWrite"},
        {"verifyAfterWriteAction", "TipVerifyAfterWrite"},
        {"serialLogAction", "TipSerialLog"},
        {"shortcutsAction", "TipShortcuts"},
        {"manualAction", "TipManual"},
        {"serviceRecordsAction", "TipServiceRecords"},
        {"programFleetAction", "TipProgramFleet"},
        {"aboutAction", "TipAbout"},
};

// A text without its keyboard accelerator, as "&Band" or the "(&B)" after a Chinese text.
QString withoutAccelerator(QString text) {
    static const QRegularExpression bracketed(QStringLiteral("\\(&[^)]\\)"));
    return text.remove(bracketed).remove(QLatin1Char('&'));
}

// QProgressBar repaints itself at once when its value changes, in the middle
// of the exchange's step; with its updates off for the change, the new value
// is painted with the rest of the window in the next pass of the event loop.
template <typename Change> void changeUnpainted(QProgressBar& bar, Change change) {
    bar.setUpdatesEnabled(false);
    change(bar);
    bar.setUpdatesEnabled(true);
}

} // namespace

MainWindow::MainWindow(Prompts& prompts, LanguageSetup languageSetup, SettingsFile& settings,
                       ChannelDocument& document, LinkSetup& linkSetup, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), languageSetup_(std::move(languageSetup)), settings_(settings),
      linkSetup_(linkSetup), document_(document), screen_(document_.screen()) {
    setObjectName("mainWindow");
    setWindowIcon(QIcon(":/lowband/icon.svg"));
    QFont font("Arial");
    font.setPixelSize(12); // 9 pt at 96 dpi
    setFont(font);

    menuBar_ = named(new QMenuBar(this), "menuBar");
    setMenuBar(menuBar_);
    toolBar_ = named(addToolBar(QString()), "toolBar");
    auto* client = named(new QWidget(this), "clientArea");
    setCentralWidget(client);

    serialLog_ = new SerialLogWindow(this);
    buildMenus();
    buildToolBar();
    buildClientArea(client);
    buildProgressPanel();
    lockRepaint_ = new StagedRepaint(this);
    layOutClientPanel();
    setKeyboardOrder();
    showFocus();
    aboutDialog_ = new AboutDialog(texts_, locations(), this);
    shortcutsDialog_ = new ShortcutsDialog(*menuBar_, this);

    showStartState();

    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::storeGeometry);
}

MainWindow::~MainWindow() = default;

void MainWindow::attach(const Controllers& controllers) {
    portList_ = &controllers.ports;
    portList_->applyTexts(texts_);
    link_ = &controllers.link;
    files_ = &controllers.files;
    testMode_ = &controllers.testMode;
    documents_ = &controllers.documents;
    fleet_ = &controllers.fleet;
    link_->addTraceSink(*serialLog_);
    connect(openAction_, &QAction::triggered, this, &MainWindow::openFile);
    connect(saveAction_, &QAction::triggered, this, &MainWindow::saveFile);
    connect(printAction_, &QAction::triggered, this, &MainWindow::printChannels);
    connect(exportCsvAction_, &QAction::triggered, files_, &FileMenuController::exportCsv);
    connect(readAction_, &QAction::triggered, this, &MainWindow::readRadio);
    connect(writeAction_, &QAction::triggered, this, &MainWindow::writeRadio);
    connect(testModeAction_, &QAction::triggered, this, &MainWindow::enterTestMode);
    connect(programFleetAction_, &QAction::triggered, this, [this] {
        if (!link_->running()) {
            fleet_->open();
        }
    });
    connect(testFrequenciesAction_, &QAction::triggered, this, &MainWindow::editTestFrequencies);
    connect(cancelButton_, &QPushButton::clicked, this, &MainWindow::cancelExchange);
    buildDocumentCommands();
    fileMenu_->insertAction(quitSeparator_, testMode_->serviceRecordsAction());
    testMode_->applyTexts();
    applyStatusTips(); // the document's commands exist now
    connect(documents_, &DocumentController::said, this, &MainWindow::showStatus);
    connect(portList_, &PortMenu::chosenChanged, this, &MainWindow::showChosenPort);
    showChosenPort();
}

void MainWindow::showChosenPort() {
    statusPort_->setText(toQString(texts_.text(TextMessage::of("StatusPort", portList_->chosenDescription().toStdString()))));
}

void MainWindow::openFile() {
    if (!documents_->maySetAside()) {
        return;
    }
    if (const std::optional<std::string> opened = files_->openFile()) {
        documents_->opened(*opened);
    }
}

void MainWindow::saveFile() {
    documents_->save();
}

void MainWindow::printChannels() {
    files_->printChannels();
}

void MainWindow::readRadio() {
    if (!link_->running() && documents_->maySetAside()) {
        link_->readRadio();
    }
}

void MainWindow::writeRadio() {
    link_->writeRadio();
}

void MainWindow::enterTestMode() {
    testMode_->enterTestMode();
}

void MainWindow::editTestFrequencies() {
    commitPendingCellEdit();
    testMode_->editTestFrequencies();
}

bool MainWindow::radioWasRead() const {
    return link_->radioWasRead();
}

void MainWindow::cancelExchange() {
    link_->cancelExchange();
}

void MainWindow::verifyRadio() {
    link_->verifyRadio();
}

void MainWindow::restoreRadio() {
    FileDialogRequest request = FileCommands::dialogRequest();
    request.title = windowTitleText(texts_.text("restoreRadio"));
    request.folder = documents_->backups().folder().string();
    if (const std::optional<std::string> file = files_->chooseFile(request)) {
        link_->restoreRadio(*file);
    }
}

void MainWindow::showSerialLog() {
    serialLog_->show();
    serialLog_->raise();
    serialLog_->activateWindow();
}

int MainWindow::portNumber() const {
    return portList_->portNumber();
}

void MainWindow::buildMenus() {
    fileMenu_ = named(menuBar_->addMenu(QString()), "fileMenu");
    newAction_ = named(fileMenu_->addAction(QString()), "newAction");
    newAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    openAction_ = named(fileMenu_->addAction(QString()), "openAction");
    openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    saveAction_ = named(fileMenu_->addAction(QString()), "saveAction");
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    csvSeparator_ = named(fileMenu_->addSeparator(), "csvSeparator");
    exportCsvAction_ = named(fileMenu_->addAction(QString()), "exportCsvAction");
    importCsvAction_ = named(fileMenu_->addAction(QString()), "importCsvAction");
    printSeparator_ = named(fileMenu_->addSeparator(), "printSeparator");
    printAction_ = named(fileMenu_->addAction(QString()), "printAction");
    printAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    quitSeparator_ = named(fileMenu_->addSeparator(), "quitSeparator");
    quitAction_ = named(fileMenu_->addAction(QString()), "quitAction");
    quitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    programMenu_ = named(menuBar_->addMenu(QString()), "programMenu");
    readAction_ = named(programMenu_->addAction(QString()), "readAction");
    readAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    writeAction_ = named(programMenu_->addAction(QString()), "writeAction");
    writeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    testModeAction_ = named(programMenu_->addAction(QString()), "testModeAction");
    testModeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    testFrequenciesAction_ = named(programMenu_->addAction(QString()), "testFrequenciesAction");

    buildLinkItems();

    viewMenu_ = named(menuBar_->addMenu(QString()), "viewMenu");
    toolBarAction_ = named(toolBar_->toggleViewAction(), "toolBarAction");
    viewMenu_->addAction(toolBarAction_);
    statusBarAction_ = named(viewMenu_->addAction(QString()), "statusBarAction");
    languageAction_ = named(viewMenu_->addAction(QString()), "languageAction");
    serialLogAction_ = named(viewMenu_->addAction(QString()), "serialLogAction");
    connect(serialLogAction_, &QAction::triggered, this, &MainWindow::showSerialLog);

    helpMenu_ = named(menuBar_->addMenu(QString()), "helpMenu");
    shortcutsAction_ = named(helpMenu_->addAction(QString()), "shortcutsAction");
    manualAction_ = named(helpMenu_->addAction(QString()), "manualAction");
    manualAction_->setShortcut(QKeySequence::HelpContents);
    helpMenu_->addSeparator();
    aboutAction_ = named(helpMenu_->addAction(QString()), "aboutAction");
    connect(shortcutsAction_, &QAction::triggered, this, &MainWindow::showShortcuts);
    connect(manualAction_, &QAction::triggered, this, &MainWindow::openManual);

    newAction_->setIcon(toolIcon(ToolIcon::New));
    openAction_->setIcon(toolIcon(ToolIcon::Open));
    saveAction_->setIcon(toolIcon(ToolIcon::Save));
    printAction_->setIcon(toolIcon(ToolIcon::Print));
    readAction_->setIcon(toolIcon(ToolIcon::Read));
    writeAction_->setIcon(toolIcon(ToolIcon::Write));
    testModeAction_->setIcon(toolIcon(ToolIcon::Test));

    statusBarAction_->setCheckable(true);
    statusBarAction_->setChecked(true);

    connect(newAction_, &QAction::triggered, this, &MainWindow::newChannels);
    connect(quitAction_, &QAction::triggered, this, &MainWindow::quit);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::showAbout);
    connect(statusBarAction_, &QAction::triggered, this, &MainWindow::toggleStatusBar);
    connect(languageAction_, &QAction::triggered, this, &MainWindow::switchLanguage);

    // The window sees Ctrl+Alt+G before any control does.
    auto* pollLimitShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G), this);
    connect(pollLimitShortcut, &QShortcut::activated, this, &MainWindow::togglePollLimit);

    auto* nextPane = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(nextPane, &QShortcut::activated, this, [this] { focusNextPane(true); });
    auto* previousPane = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previousPane, &QShortcut::activated, this, [this] { focusNextPane(false); });
}

// Verify, Restore and the two write options under Program, the Port menu's
// own class, the serial log under View, and Escape for the progress panel.
void MainWindow::buildLinkItems() {
    verifyAction_ = named(programMenu_->addAction(QString()), "verifyAction");
    restoreAction_ = named(programMenu_->addAction(QString()), "restoreAction");
    programFleetAction_ = named(programMenu_->addAction(QString()), "programFleetAction");
    named(programMenu_->addSeparator(), "writeOptionsSeparator");
    backupBeforeWriteAction_ = named(programMenu_->addAction(QString()), "backupBeforeWriteAction");
    verifyAfterWriteAction_ = named(programMenu_->addAction(QString()), "verifyAfterWriteAction");
    for (QAction* option : {backupBeforeWriteAction_, verifyAfterWriteAction_}) {
        option->setCheckable(true);
    }
    connect(verifyAction_, &QAction::triggered, this, &MainWindow::verifyRadio);
    connect(restoreAction_, &QAction::triggered, this, &MainWindow::restoreRadio);
    connect(programMenu_, &QMenu::aboutToShow, this, &MainWindow::showLinkOptions);
    // A write option is kept in setup.ini at once; one that cannot be kept is said.
    auto setOption = [this](void (*set)(LinkSetup&, bool), bool on) {
        try {
            set(linkSetup_, on);
        } catch (const IniFileError& error) {
            showSystemError(texts_.text(error.message()));
        }
        showLinkOptions();
    };
    connect(backupBeforeWriteAction_, &QAction::toggled, this, [setOption](bool on) {
        setOption([](LinkSetup& setup, bool value) { setup.setBackupBeforeWrite(value); }, on);
    });
    connect(verifyAfterWriteAction_, &QAction::toggled, this, [setOption](bool on) {
        setOption([](LinkSetup& setup, bool value) { setup.setVerifyAfterWrite(value); }, on);
    });
    showLinkOptions();

    portMenu_ = named(menuBar_->addMenu(QString()), "portMenu");

    cancelShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelShortcut_->setEnabled(false);
    connect(cancelShortcut_, &QShortcut::activated, this, &MainWindow::cancelExchange);
}

// The option items show setup.ini as it is now.
void MainWindow::showLinkOptions() {
    const QSignalBlocker backupBlocker(backupBeforeWriteAction_);
    const QSignalBlocker verifyBlocker(verifyAfterWriteAction_);
    backupBeforeWriteAction_->setChecked(linkSetup_.backupBeforeWrite());
    verifyAfterWriteAction_->setChecked(linkSetup_.verifyAfterWrite());
}

void MainWindow::buildToolBar() {
    toolBar_->setFixedHeight(kToolBarHeight);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);

    auto button = [this](const char* name, QAction* action) {
        auto* b = named(new QToolButton(toolBar_), name);
        b->setAutoRaise(true);
        if (action != nullptr) {
            b->setDefaultAction(action);
        }
        return b;
    };
    newButton_ = button("newButton", newAction_);
    openButton_ = button("openButton", openAction_);
    saveButton_ = button("saveButton", saveAction_);
    printButton_ = button("printButton", printAction_);
    readButton_ = button("readButton", readAction_);
    writeButton_ = button("writeButton", writeAction_);
    // The two commands that reach the radio explain themselves.
    for (QToolButton* radio : {readButton_, writeButton_}) {
        radio->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    testModeButton_ = button("testModeButton", testModeAction_);
    aboutButton_ = button("aboutButton", nullptr);
    aboutButton_->setIcon(toolIcon(ToolIcon::About));
    connect(aboutButton_, &QToolButton::clicked, this, &MainWindow::showAbout);
    pollLimitButton_ = button("pollLimitButton", nullptr);
    connect(pollLimitButton_, &QToolButton::clicked, this, &MainWindow::togglePollLimit);

    toolBar_->addWidget(newButton_);
    toolBar_->addWidget(openButton_);
    toolBar_->addWidget(saveButton_);
    named(toolBar_->addSeparator(), "fileSeparator");
    toolBar_->addWidget(printButton_);
    named(toolBar_->addSeparator(), "printSeparator");
    toolBar_->addWidget(readButton_);
    toolBar_->addWidget(writeButton_);
    toolBar_->addWidget(testModeButton_)->setVisible(false);
    named(toolBar_->addSeparator(), "testSeparator");
    toolBar_->addWidget(aboutButton_);
    toolBar_->addWidget(pollLimitButton_)->setVisible(false);
}

void MainWindow::buildClientArea(QWidget* client) {
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    tableTitle_ = named(new QLabel(client), "tableTitle");
    tableTitle_->setFixedHeight(kTitleHeight);
    tableTitle_->setIndent(4);
    tableTitle_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(tableTitle_);

    clientPanel_ = named(new QFrame(client), "clientPanel");
    clientPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    column->addWidget(clientPanel_, 1);

    statusBar_ = named(new QStatusBar(this), "statusBar");
    statusBar_->setFixedHeight(kStatusBarHeight);
    statusBar_->setSizeGripEnabled(false);
    statusText_ = named(new QLabel(statusBar_), "statusText");
    statusBar_->addWidget(statusText_, 1);
    statusPort_ = named(new QLabel(statusBar_), "statusPort");
    statusPort_->setMinimumWidth(1); // a long device path never widens the window
    statusBar_->addPermanentWidget(statusPort_);
    setStatusBar(statusBar_);

    channelGrid_ = named(new ChannelGrid(clientPanel_), "channelGrid");
    channelGrid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridModel_ = new ChannelGridModel(document_, texts_, this);
    channelGrid_->setModel(gridModel_);
    cellDelegate_ = new ChannelCellDelegate(channelGrid_);
    channelGrid_->setItemDelegate(cellDelegate_);
    channelGrid_->horizontalHeader()->hide();
    channelGrid_->verticalHeader()->hide();
    channelGrid_->horizontalHeader()->setMinimumSectionSize(1);
    channelGrid_->verticalHeader()->setMinimumSectionSize(1);
    channelGrid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    channelGrid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    channelGrid_->setWordWrap(false);
    // No editing on a click of the current cell: its delayed start would swallow
    // the keys typed right after the click.
    channelGrid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    connect(channelGrid_, &ChannelGrid::currentCellChanged, this, &MainWindow::cellSelected);
    connect(channelGrid_, &ChannelGrid::enterPressed, this, &MainWindow::enterPressedInGrid);
    connect(cellDelegate_, &ChannelCellDelegate::enterPressed, this, &MainWindow::enterPressedInGrid);

    connect(cellDelegate_, &ChannelCellDelegate::choiceRefused, this,
            [this](int column, int row, const std::string& typed) {
                report({false, ChannelTableEditor::notAChoice(column, row, typed)});
            });

    radioGroup_ = named(new QGroupBox(clientPanel_), "radioGroup");
    bandLabel_ = named(new QLabel(radioGroup_), "bandLabel");
    bandList_ = named(new QComboBox(radioGroup_), "bandList");
    bandList_->setFixedHeight(kListHeight);
    for (const BandItem& band : kBandItems) {
        bandList_->addItem(QString::fromLatin1(band.itemText.data(), static_cast<int>(band.itemText.size())));
    }
    connect(bandList_, &QComboBox::activated, this, &MainWindow::bandChosen);
    modelLabel_ = named(new QLabel(radioGroup_), "modelLabel");
    modelLabel_->hide();
    modelList_ = named(new QComboBox(radioGroup_), "modelList");
    modelList_->addItem("PGM");
    modelList_->setCurrentIndex(0);
    modelList_->setEnabled(false);
    modelList_->hide();
    auto* rows = new QGridLayout(radioGroup_);
    rows->setHorizontalSpacing(kLabelToList);
    rows->setVerticalSpacing(kListSpacing);
    rows->setColumnMinimumWidth(0, kBandLabelWidth);
    rows->setColumnStretch(1, 1);
    rows->addWidget(bandLabel_, 0, 0);
    rows->addWidget(bandList_, 0, 1);
    rows->addWidget(modelLabel_, 1, 0);
    rows->addWidget(modelList_, 1, 1);
    rows->setRowStretch(2, 1);
    radioGroup_->setMinimumSize(kRadioGroupSize);
    radioGroup_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    buildSettings();
}

void MainWindow::buildSettings() {
    functionsGroup_ = named(new QGroupBox(clientPanel_), "functionsGroup");
    auto* rows = new QGridLayout(functionsGroup_);
    rows->setHorizontalSpacing(kLabelToList);
    rows->setVerticalSpacing(kListSpacing);
    rows->setColumnMinimumWidth(0, kSettingLabelWidth);
    rows->setColumnStretch(1, 1);
    int row = 0;
    for (const FunctionSettingList& list : functionSettingLists()) {
        const std::string name(list.name);
        auto* label = named(new QLabel(functionsGroup_), (name + "Label").c_str());
        auto* shown = named(new QComboBox(functionsGroup_), (name + "List").c_str());
        shown->setFixedHeight(kListHeight);
        settingLabels_[static_cast<std::size_t>(row)] = label;
        settingLists_[static_cast<std::size_t>(row)] = shown;
        if (!list.itemsAreTextKeys) {
            for (std::string_view item : list.items) {
                shown->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
            }
        }
        const auto index = list.index;
        connect(shown, &QComboBox::activated, this, [this, index](int i) { settingChosen(index, i); });
        rows->addWidget(label, row, 0);
        rows->addWidget(shown, row, 1);
        ++row;
    }

    // The hidden poll limit: a picture, or in its place the list of limits.
    pollLimitPanel_ = named(new QFrame(functionsGroup_), "pollLimitPanel");
    pollLimitImage_ = named(new QLabel(pollLimitPanel_), "pollLimitImage");
    pollLimitImage_->setCursor(Qt::PointingHandCursor);
    pollLimitImage_->setPixmap(toolIcon(ToolIcon::Test).pixmap(46, 46));
    pollLimitImage_->hide();
    pollLimitList_ = named(new QComboBox(pollLimitPanel_), "pollLimitList");
    pollLimitList_->addItems({"100", "110", "120", "130", "140", "150", "160", "170", "180", "190", "200",
                              "210", "220", "230", "300", "400", "450", "500", "550", "600", "650", "700"});
    pollLimitList_->setCurrentIndex(13);
    auto* place = new QGridLayout(pollLimitPanel_);
    place->setContentsMargins(kPollLimitMargin, kPollLimitMargin, kPollLimitMargin, kPollLimitMargin);
    place->addWidget(pollLimitImage_, 0, 0);
    place->addWidget(pollLimitList_, 0, 0, Qt::AlignVCenter);
    place->setRowMinimumHeight(0, kPollLimitImageHeight);
    pollLimitPanel_->setFixedWidth(kPollLimitWidth);
    // Hidden, it keeps its place: the picture and the list show in it in turn.
    QSizePolicy keepPlace = pollLimitPanel_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    pollLimitPanel_->setSizePolicy(keepPlace);
    auto* indent = new QHBoxLayout;
    indent->setContentsMargins(kPollLimitPlace);
    indent->addWidget(pollLimitPanel_);
    indent->addStretch(1);
    rows->addLayout(indent, row, 0, 1, 2);
    rows->setRowStretch(row + 1, 1);
    pollLimitPanel_->hide();
    functionsGroup_->setMinimumSize(kFunctionsGroupSize);
    functionsGroup_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The progress panel floats over the middle of the table; its controls are laid out in rows.
void MainWindow::buildProgressPanel() {
    progressPanel_ = named(new QFrame(clientPanel_), "progressPanel");
    progressPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    progressPanel_->setAutoFillBackground(true);
    progressTitle_ = named(new QLabel(progressPanel_), "progressTitle");
    progressTitle_->setFixedHeight(kProgressTitleHeight);
    QSizePolicy keepPlace = progressTitle_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    progressTitle_->setSizePolicy(keepPlace);
    progressTitle_->hide();
    cancelButton_ = named(new QPushButton(progressPanel_), "cancelButton");
    cancelButton_->setFixedSize(kCancelSize);
    cancelButton_->hide();
    progressLabel_ = named(new QLabel(progressPanel_), "progressLabel");
    progressLabel_->setFixedHeight(kProgressLabelHeight);
    progressBar_ = named(new QProgressBar(progressPanel_), "progressBar");
    progressBar_->setFixedHeight(kProgressBarHeight);
    progressBar_->setTextVisible(false);
    progressNote_ = named(new QLabel(progressPanel_), "progressNote");
    progressNote_->setForegroundRole(QPalette::Link); // the desktop's, readable on a dark palette too
    progressNote_->hide();

    // The Cancel button sits beside the title, reaching down beside the label.
    auto* rows = new QGridLayout(progressPanel_);
    const int frame = progressPanel_->frameWidth();
    rows->setContentsMargins(kProgressMargins - QMargins(frame, frame, frame, frame));
    rows->setSpacing(0);
    rows->addWidget(progressTitle_, 0, 0);
    rows->addWidget(cancelButton_, 0, 1, 2, 1, Qt::AlignTop);
    rows->addWidget(progressLabel_, 1, 0, 1, 2);
    rows->addWidget(progressBar_, 2, 0, 1, 2);
    rows->addWidget(progressNote_, 3, 0, 1, 2);
    rows->setRowStretch(4, 1);
    rows->setColumnStretch(0, 1);
    progressPanel_->resize(kProgressSize);
    rows->activate(); // hidden until an exchange, yet laid out
    progressPanel_->raise();
}

void MainWindow::showStartState() {
    loadLanguage();
    progressPanel_->hide();
    putDefaultSettings();
    bandLowEdgeText() = std::string(kInitialBandLowEdgeText);
    statusText_->setText(toQString(texts_.text("Statebar")));
    clearImage(image(), 0);
    screen_.selectBand(0);
    screen_.savedBandIndex = 0;
    showScreen();
    channelGrid_->setCurrentIndex(
        gridModel_->index(document_.currentCell().row, document_.currentCell().column));
}

bool MainWindow::loadLanguage() {
    bool loaded = true;
    std::optional<TextMessage> problem;
    try {
        LoadedLanguage language = languageSetup_.loadReporting(settings_);
        texts_ = std::move(language.texts);
        problem = std::move(language.problem);
    } catch (const IniFileError& error) {
        showSystemError(texts_.text(error.message()));
        loaded = false;
    }
    if (problem && !languageFileMissingTold_) {
        // Without its file the window shows the built-in texts; it says why, once a run.
        languageFileMissingTold_ = true;
        showSystemError(texts_.text(*problem));
    }
    applyTexts();
    qtTranslations_.apply(texts_.languageName());
    if (testMode_) {
        testMode_->applyTexts();
    }
    return loaded;
}

void MainWindow::applyTexts() {
    auto text = [this](const char* key) { return toQString(texts_.text(key)); };
    setWindowTitle(text("Caption"));
    applyDocumentTexts();

    fileMenu_->setTitle(text("LFile"));
    newAction_->setText(text("new"));
    openAction_->setText(text("open"));
    saveAction_->setText(text("save"));
    exportCsvAction_->setText(text("exportCsv"));
    importCsvAction_->setText(text("importCsv"));
    printAction_->setText(text("print"));
    quitAction_->setText(text("Lexit"));
    programMenu_->setTitle(text("Lprogram"));
    readAction_->setText(text("read"));
    writeAction_->setText(text("write"));
    testModeAction_->setText(text("test"));
    testFrequenciesAction_->setText(text("testFrenq"));
    portMenu_->setTitle(text("com"));
    if (portList_ != nullptr) {
        portList_->applyTexts(texts_);
    }
    verifyAction_->setText(text("verify"));
    restoreAction_->setText(text("restoreRadio"));
    programFleetAction_->setText(text("programFleet"));
    backupBeforeWriteAction_->setText(text("backupBeforeWrite"));
    verifyAfterWriteAction_->setText(text("verifyAfterWrite"));
    serialLogAction_->setText(text("serialLog"));
    serialLog_->applyTexts(texts_);
    cancelButton_->setText(text("BCancel"));
    viewMenu_->setTitle(text("view"));
    toolBarAction_->setText(text("toolbar"));
    statusBarAction_->setText(text("statebar"));
    languageAction_->setText(text("language"));
    helpMenu_->setTitle(text("help"));
    aboutAction_->setText(text("about"));
    shortcutsAction_->setText(text("keyboardShortcuts"));
    manualAction_->setText(text("manual"));
    aboutButton_->setToolTip(withoutAccelerator(text("about")));

    radioGroup_->setTitle(text("radiosetup"));
    modelLabel_->setText(text("radioType"));
    bandLabel_->setText(text("FrenqBrand"));
    functionsGroup_->setTitle(text("Funcsetup"));
    placeRows(*radioGroup_, kBandRows);
    placeRows(*functionsGroup_, kSettingRows);
    applySettingTexts();
    applyAccessibleTexts();
    tableTitle_->setText(text("ChannelEdit"));
    statusText_->setText(text("Statebar"));
    applyStatusTips();

    const std::array<std::string, ChannelTable::kColumns> headers = {texts_.text("ChannelNumber"),
                                                                     texts_.text("Rx"),
                                                                     texts_.text("Tx"),
                                                                     texts_.text("RCtcss"),
                                                                     texts_.text("TCtcss"),
                                                                     texts_.text("busy"),
                                                                     texts_.text("shift")};
    for (int column = 0; column < ChannelTable::kColumns; ++column) {
        screen_.table.setCell(column, 0, headers[static_cast<std::size_t>(column)]);
    }
    // The channel-number column (rows "01".."16") fits its header in every
    // language ("信道" is wider than "CH"); the last column gives up the width.
    std::vector<int> widths(kColumnWidths.begin(), kColumnWidths.end());
    const int headerWidth = channelGrid_->fontMetrics().horizontalAdvance(toQString(headers[0])) + kCellPadding;
    const int wider = std::max(0, headerWidth - widths.front());
    widths.front() += wider;
    widths.back() -= wider;
    channelGrid_->setDesignedSizes(kDesignedGrid.size(), std::move(widths), kRowHeight);
    gridModel_->refresh();
}

// What a screen reader says for the controls whose label or text does not say it.
void MainWindow::applyAccessibleTexts() {
    auto text = [this](const char* key) { return withoutAccelerator(toQString(texts_.text(key))); };
    channelGrid_->setAccessibleName(text("AccTable"));
    showTableHelp();
    toolBar_->setAccessibleName(text("AccToolBar"));
    for (QToolButton* button : toolButtons()) {
        if (button->defaultAction() != nullptr) {
            button->setAccessibleName(withoutAccelerator(button->defaultAction()->text()));
        }
    }
    aboutButton_->setAccessibleName(text("about"));
    pollLimitButton_->setAccessibleName(text("AccPollLimit"));
    bandLabel_->setAccessibleName(withoutAccelerator(bandLabel_->text()));
    modelLabel_->setAccessibleName(withoutAccelerator(modelLabel_->text()));
    for (QLabel* label : settingLabels_) {
        label->setAccessibleName(withoutAccelerator(label->text()));
    }
    pollLimitList_->setAccessibleName(text("AccPollLimit"));
    bandList_->setAccessibleName(withoutAccelerator(bandLabel_->text()));
    modelList_->setAccessibleName(withoutAccelerator(modelLabel_->text()));
    for (std::size_t row = 0; row < settingLists_.size(); ++row) {
        settingLists_[row]->setAccessibleName(withoutAccelerator(settingLabels_[row]->text()));
    }
    progressPanel_->setAccessibleName(text("AccProgress"));
    progressBar_->setAccessibleName(text("AccProgress"));
}

PromptAnswer MainWindow::ask(PromptKind kind, const std::string& key, std::string detail) {
    return prompts_.ask(Prompt{kind, key, caption(), texts_.text(key), std::move(detail)});
}

// Every command the menus hold says in the status bar what it does.
void MainWindow::applyStatusTips() {
    for (const auto& [name, key] : kStatusTips) {
        if (auto* command = findChild<QAction*>(QString::fromLatin1(name))) {
            command->setStatusTip(toQString(texts_.text(key)));
        }
    }
}

void MainWindow::showStatus(const QString& text) {
    statusText_->setText(text);
}

void MainWindow::showSystemError(const std::string& message) {
    prompts_.ask(Prompt{PromptKind::Error, "", caption(), message, ""});
}

// The labels of the six settings, and the items of the lists whose items are
// language texts, keeping each list's choice.
void MainWindow::applySettingTexts() {
    std::size_t row = 0;
    for (const FunctionSettingList& list : functionSettingLists()) {
        settingLabels_[row]->setText(toQString(texts_.text(list.labelKey)));
        QComboBox* shown = settingLists_[row++];
        if (!list.itemsAreTextKeys) {
            continue;
        }
        const int index = shown->currentIndex();
        shown->clear();
        for (std::string_view key : list.items) {
            shown->addItem(toQString(texts_.text(key)));
        }
        shown->setCurrentIndex(index);
    }
}

void MainWindow::putDefaultSettings() {
    screen_.settings = FunctionSettings{};
}

// The widgets show the screen model: the six settings, the band and the table.
void MainWindow::showScreen() {
    std::size_t row = 0;
    for (const FunctionSettingList& list : functionSettingLists()) {
        settingLists_[row++]->setCurrentIndex(screen_.settings.*list.index);
    }
    bandList_->setCurrentIndex(screen_.bandIndex);
    gridModel_->refresh();
}

void MainWindow::newChannels() {
    // A modified document is asked about; an unmodified one is nothing to lose.
    if (!documents_->maySetAside()) {
        return;
    }
    channelGrid_->commitOpenEditor();
    screen_.table.clearChannels();
    putDefaultSettings();
    clearImage(image(), 0);
    showScreen();
    documents_->startedNew();
}

// Closing asks about unsaved changes; the program ends with its last window.
void MainWindow::quit() {
    close();
}

void MainWindow::showAbout() {
    aboutDialog_->applyTexts();
    aboutDialog_->exec();
}

void MainWindow::showShortcuts() {
    auto text = [this](const char* key) { return toQString(texts_.text(key)); };
    shortcutsDialog_->showShortcuts(text("ShortcutsTitle"), text("ShortcutsCommand"), text("ShortcutsKeys"),
                                    text("Bclose"));
    shortcutsDialog_->exec();
}

// The README installed with the package, in the desktop's viewer.
void MainWindow::openManual() {
    const std::filesystem::path manual = installedManual(QCoreApplication::applicationDirPath().toStdString());
    std::error_code missing;
    if (!std::filesystem::is_regular_file(manual, missing) ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(manual.string())))) {
        ask(PromptKind::Error, "MsgNoManual", manual.string());
    }
}

void MainWindow::toggleStatusBar() {
    const bool show = statusBar_->isHidden();
    statusBar_->setVisible(show);
    statusBarAction_->setChecked(show);
}

void MainWindow::switchLanguage() {
    try {
        languageSetup_.switchLanguage(settings_, texts_.languageName());
    } catch (const IniFileError& error) {
        showSystemError(texts_.text(error.message()));
        return;
    }
    loadLanguage();
}

void MainWindow::togglePollLimit() {
    const bool imageShown = !pollLimitImage_->isHidden();
    pollLimitImage_->setVisible(!imageShown);
    pollLimitList_->setVisible(imageShown);
}

void MainWindow::lock(BusyScope scope) {
    if (scope == BusyScope::TestMode) {
        toolBar_->setEnabled(false);
        return;
    }
    channelGrid_->commitOpenEditor();
    // Locked at once; greyed a part a pass, the progress panel first, so that
    // no one paint of the whole window holds up the exchange's first frames.
    lockRepaint_->hold({toolBar_, channelGrid_, functionsGroup_, radioGroup_, menuBar_});
    showProgress();
    setTransferControlsEnabled(false);
}

void MainWindow::release(BusyScope scope) {
    if (scope == BusyScope::TestMode) {
        toolBar_->setEnabled(true);
        return;
    }
    lockRepaint_->letGo();
    hideProgress();
    setTransferControlsEnabled(true);
}

void MainWindow::setTransferControlsEnabled(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{toolBar_, radioGroup_, functionsGroup_, channelGrid_}) {
        control->setEnabled(enabled);
    }
    setMenusEnabled(enabled);
}

void MainWindow::showProgress() {
    // Nothing of an earlier exchange shows until this one reports.
    progressLabel_->clear();
    changeUnpainted(*progressBar_, [](QProgressBar& bar) { bar.reset(); });
    progressPanel_->show();
    progressPanel_->raise();
    cancelButton_->show();
    cancelShortcut_->setEnabled(true);
}

void MainWindow::hideProgress() {
    progressPanel_->hide();
    cancelShortcut_->setEnabled(false);
}

void MainWindow::resetProgress(int maximum) {
    changeUnpainted(*progressBar_, [maximum](QProgressBar& bar) {
        bar.setRange(0, maximum);
        bar.setValue(0);
    });
}

void MainWindow::setProgress(const std::string& label, int position) {
    progressLabel_->setText(toQString(label));
    progressBar_->setAccessibleDescription(toQString(label));
    changeUnpainted(*progressBar_, [position](QProgressBar& bar) { bar.setValue(position); });
}

void MainWindow::exchangeStarting() {
    linkSetup_.reread();
}

std::string MainWindow::portDevice() const {
    return linkSetup_.portDevice();
}

// The hidden poll-limit list; its usual value when the text is no number.
int MainWindow::pollLimit() const {
    bool ok = false;
    const int limit = pollLimitList_->currentText().toInt(&ok);
    return ok ? limit : kUsualPollLimit;
}

void MainWindow::setMenusEnabled(bool enabled) {
    const std::initializer_list<QMenu*> menus = {fileMenu_, programMenu_, portMenu_, viewMenu_, helpMenu_};
    for (QMenu* menu : menus) {
        menu->menuAction()->setEnabled(enabled);
    }
    // The edit commands follow the document, which knows what can be undone.
    if (documents_ != nullptr) {
        editMenu_->menuAction()->setEnabled(enabled);
        documents_->lockEditing(!enabled);
    }
    // A disabled menu still lets its items' shortcuts through: the items are
    // disabled too, and get back the state each had before.
    if (!enabled && lockedItems_.empty()) {
        for (QMenu* menu : menus) {
            for (QAction* item : menu->actions()) {
                lockedItems_.emplace_back(item, item->isEnabled());
                item->setEnabled(false);
            }
        }
    } else if (enabled) {
        for (auto [item, wasEnabled] : lockedItems_) {
            item->setEnabled(wasEnabled);
        }
        lockedItems_.clear();
    }
}

// The grid, the title and the undo items after the editing rules ran, and what they had to say.
void MainWindow::showCellEdit(const CellLeaveResult& result) {
    gridModel_->refresh();
    if (documents_) {
        documents_->showChanged();
    }
    report(result);
}

void MainWindow::report(const CellLeaveResult& result) {
    if (result.outOfBand) {
        announce(texts_.text("OverFrenq"));
        prompts_.ask(Prompt{PromptKind::Plain, "OverFrenq", caption(), texts_.text("OverFrenq"),
                            texts_.text(bandLimitsNotice(screen_.bandText))});
    }
    if (!result.error.empty()) {
        announce(texts_.text(result.error));
        prompts_.ask(Prompt{PromptKind::Error, "", caption(), texts_.text(result.error), ""});
    }
}

void MainWindow::showTableHelp() {
    channelGrid_->setAccessibleDescription(toQString(texts_.text("AccTableHelp")));
}

// The table's description says how to use it again once the user moves on,
// unless the editor just closed by this move refused its text.
void MainWindow::showTableHelpAfterMove() {
    if (!refusalJustTold_) {
        showTableHelp();
    }
}

// A refused value is said at once, whether or not a box follows: an alert on
// the table, and the table's description, which a screen reader reads out as
// it changes, until the next move in the table.
void MainWindow::announce(const std::string& message) {
    channelGrid_->setAccessibleDescription(toQString(message));
    refusalJustTold_ = true;
    QAccessibleEvent alert(channelGrid_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void MainWindow::cellSelected(int column, int row) {
    if (CellPosition{column, row} == document_.currentCell()) {
        return; // a move the editing rules made themselves
    }
    showTableHelpAfterMove();
    const CellLeaveResult result = document_.selectCell(column, row);
    showCellEdit(result);
    refusalJustTold_ = false;
}

void MainWindow::moveGridTo(CellPosition cell) {
    channelGrid_->setCurrentIndex(gridModel_->index(cell.row, cell.column));
}

void MainWindow::enterPressedInGrid() {
    showTableHelpAfterMove();
    channelGrid_->commitOpenEditor();
    const CellLeaveResult result = document_.pressEnter();
    moveGridTo(document_.currentCell());
    showCellEdit(result);
    refusalJustTold_ = false;
}

bool MainWindow::commitPendingCellEdit() {
    channelGrid_->commitOpenEditor();
    const CellLeaveResult result = document_.commitCurrentCell();
    showCellEdit(result);
    return result.error.empty();
}

bool MainWindow::buildImage() {
    if (!commitPendingCellEdit()) {
        return false;
    }
    const CellLeaveResult completed = document_.completeRows();
    showCellEdit({false, completed.error}); // completing says nothing but an error
    if (!completed.error.empty()) {
        return false;
    }
    try {
        lowband::buildImage(screen_, image());
    } catch (const EncodingError& error) {
        prompts_.ask(Prompt{PromptKind::Error, "", caption(), texts_.text(error.message()), ""});
        return false;
    }
    return true;
}

bool MainWindow::channelTableEmpty() const {
    return lowband::checkTableEmpty(screen_);
}

void MainWindow::showReadImage() {
    documents_->radioImageTaken(portDevice(), link_->readFingerprint());
    showImage();
}

void MainWindow::showImage() {
    channelGrid_->commitOpenEditor();
    lowband::showImage(image(), screen_);
    document_.screenShown();
    showScreen();
    focusFirstChannel();
}

// Typing starts in channel 1's receive cell, at start and after a file or a read is shown.
void MainWindow::focusFirstChannel() {
    moveGridTo(document_.currentCell());
    channelGrid_->setFocus(Qt::OtherFocusReason);
}

// F6 goes on from the pane holding the focus: the table, the band and
// settings, the tool bar, and round again; Shift+F6 goes back.
void MainWindow::focusNextPane(bool forward) {
    QWidget* focused = QApplication::focusWidget();
    auto holds = [focused](QWidget* pane) { return focused != nullptr && pane->isAncestorOf(focused); };
    const std::array<QWidget*, 3> panes = {channelGrid_, bandList_, toolBar_};
    std::size_t at = 0;
    if (holds(radioGroup_) || holds(functionsGroup_)) {
        at = 1;
    } else if (focused == toolBar_ || holds(toolBar_)) {
        at = 2;
    }
    for (std::size_t step = 1; step <= panes.size(); ++step) {
        const std::size_t next = (at + (forward ? step : panes.size() - step)) % panes.size();
        QWidget* pane = panes[next];
        if (pane == toolBar_) {
            pane = firstToolButton();
        }
        if (pane != nullptr && pane->isEnabled() && pane->isVisible()) {
            pane->setFocus(Qt::TabFocusReason); // a keyboard move: the style draws the focus
            return;
        }
    }
}

QWidget* MainWindow::firstToolButton() const {
    if (!toolBar_->isVisible() || !toolBar_->isEnabled()) {
        return nullptr;
    }
    for (QToolButton* button : toolButtons()) {
        if (button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

// The tool bar's buttons from left to right.
std::vector<QToolButton*> MainWindow::toolButtons() const {
    std::vector<QToolButton*> buttons;
    for (QAction* tool : toolBar_->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(tool))) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

void MainWindow::bandChosen(int index) {
    if (index == screen_.bandIndex) {
        return; // the same band picked again: no change
    }
    channelGrid_->commitOpenEditor();
    const bool confirmed = ask(PromptKind::QuestionYesNo, "ChangeTypeFrenqSure") == PromptAnswer::Yes;
    document_.chooseBand(index, confirmed);
    documents_->showChanged();
    showScreen();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
        focusFirstChannel();
        QTimer::singleShot(0, this, &MainWindow::prepareGreyedToolPictures);
    }
}

// The tool bar's pictures in their greyed form, made once the window is up:
// an exchange greys the tool bar as it starts, and making them then would
// hold up the window's first paint of the exchange.
void MainWindow::prepareGreyedToolPictures() const {
    // The tool bar holds buttons of its own, not actions with pictures.
    for (const QToolButton* button : toolBar_->findChildren<QToolButton*>()) {
        if (!button->icon().isNull()) {
            button->icon().pixmap(button->iconSize(), devicePixelRatio(), QIcon::Disabled);
        }
    }
}

// Where the last run left the window, or at its designed size in the middle
// of the screen; never larger than the screen.
void MainWindow::placeOnScreen() {
    if (const auto stored = WindowGeometry::read(settings_.ini())) {
        stored->applyTo(*this);
    } else {
        placeCentred(*this, sizeHint());
    }
}

void MainWindow::storeGeometry() const {
    storeWindowGeometry(*this, settings_);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeProgressPanel();
}

// The progress panel keeps its place in the middle of the table's growth.
void MainWindow::placeProgressPanel() {
    const QSize growth = channelGrid_->size() - kDesignedGrid.size();
    progressPanel_->move(kDesignedProgressPlace + QPoint(growth.width() / 2, growth.height() / 2));
    progressPanel_->raise();
}

// The table on the left grows with the window; the two groups on the right
// keep their size. At the designed size every control is where the design
// puts it.
void MainWindow::layOutClientPanel() {
    const int frame = clientPanel_->frameWidth();
    // The panel's height at the designed size, below the tool bar, the title and above the status bar.
    const int designedPanelHeight = kClientHeight - kToolBarHeight - kTitleHeight - kStatusBarHeight;
    auto* panel = new QGridLayout(clientPanel_);
    panel->setContentsMargins(kDesignedGrid.left() - frame, kRadioGroupTop - frame,
                              kSettingsRightMargin - frame,
                              designedPanelHeight - kDesignedGrid.bottom() - 1 - frame);
    panel->setHorizontalSpacing(kRadioGroupLeft - kDesignedGrid.right() - 1);
    panel->setVerticalSpacing(0);

    auto* table = new QVBoxLayout;
    table->setContentsMargins(0, kDesignedGrid.top() - kRadioGroupTop, 0, 0);
    table->addWidget(channelGrid_);
    panel->addLayout(table, 0, 0);

    auto* settings = new QVBoxLayout;
    settings->setSpacing(kFunctionsGroupTop - kRadioGroupTop - kRadioGroupSize.height());
    settings->addWidget(radioGroup_, 0, Qt::AlignLeft);
    auto* functions = new QHBoxLayout;
    functions->setContentsMargins(kFunctionsGroupLeft - kRadioGroupLeft, 0, 0, 0);
    functions->addWidget(functionsGroup_);
    settings->addLayout(functions);
    settings->addStretch(1);
    panel->addLayout(settings, 0, 1);
    panel->setColumnStretch(0, 1);
}

// A frame in the palette's text colour around the control with the focus: the
// style's own mark is faint or missing on lists and flat tool buttons.
void MainWindow::showFocus() {
    auto* frame = named(new QFocusFrame(this), "focusFrame");
    connect(qApp, &QApplication::focusChanged, frame, [this, frame](QWidget*, QWidget* now) {
        frame->setWidget(now != nullptr && isAncestorOf(now) ? now : nullptr);
    });
}

// Every label's shortcut letter reaches its list; Tab goes in reading order:
// the tool bar, the table, the band and then the six settings.
void MainWindow::setKeyboardOrder() {
    QWidget* previous = nullptr;
    for (QToolButton* button : toolButtons()) {
        button->setFocusPolicy(Qt::TabFocus); // F6 and Tab reach it, a click leaves the focus where it was
        if (previous != nullptr) {
            setTabOrder(previous, button);
        }
        previous = button;
    }
    setTabOrder(previous, channelGrid_);
    bandLabel_->setBuddy(bandList_);
    modelLabel_->setBuddy(modelList_);
    setTabOrder(channelGrid_, bandList_);
    previous = bandList_;
    for (std::size_t row = 0; row < settingLists_.size(); ++row) {
        settingLabels_[row]->setBuddy(settingLists_[row]);
        setTabOrder(previous, settingLists_[row]);
        previous = settingLists_[row];
    }
}

} // namespace lowband
