// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/qt/FleetBenchDialog.h"

#include "files/PrintJob.h"
#include "files/qt/PrintOutput.h"
#include "files/qt/PrinterCanvas.h"
#include "fleet/RosterPrintout.h"
#include "settings/FileError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lowband {
namespace {

// Runs a bench session that writes one plan to radio after radio and shows it in a table with a
// status line and a progress bar. Start hands the chosen port to radio_, which reports back
// through the private listener overrides: phase and position move the bar, a repeated radio raises
// a question, and a finished one adds a row, saves the roster and frees the buttons. The CSV and
// the printed pages are built from the roster in session_, while the table gets its rows one at a
// time.
QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Members are built in the order the header declares them, so session_, scheduler_ and line_ exist
// before radio_ receives them, and radio_ is destroyed before they are. The plan is moved into
// session_, so the body must not read the parameter again.
FleetBenchDialog::FleetBenchDialog(FleetSession::Plan plan, const BackupStore& backups, PortChoice& port,
                                   Prompts& prompts, FileDialogs& dialogs, const LanguageTexts& texts,
                                   QWidget* parent)
    : QDialog(parent), texts_(texts), prompts_(prompts), dialogs_(dialogs), port_(port),
      session_(std::move(plan), backups, texts), radio_(session_, scheduler_, line_, *this),
      rosterFile_(newRosterFile(backups.folder())),
      printer_(std::make_unique<PrinterCanvas>(PrinterCanvas::defaultPrinter(texts))) {
    setObjectName("fleetBenchDialog");
    setWindowTitle(qText(windowTitleText(texts.text("programFleet"))));
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName("fleetStatus");
    status_->setWordWrap(true);
    layout->addWidget(status_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("fleetProgress");
    progress_->setAccessibleName(qText(texts.text("FleetProgress")));
    layout->addWidget(progress_);

    const QStringList columns = {qText(texts.text("RosterTime")),        qText(texts.text("RosterPort")),
                                 qText(texts.text("RosterFingerprint")), qText(texts.text("RosterBand")),
                                 qText(texts.text("RosterBackupFile")),  qText(texts.text("RosterResult"))};
    roster_ = new QTableWidget(0, static_cast<int>(columns.size()), this);
    roster_->setObjectName("fleetRoster");
    roster_->setAccessibleName(qText(texts.text("FleetRosterTitle")));
    roster_->setHorizontalHeaderLabels(columns);
    roster_->verticalHeader()->hide();
    roster_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    roster_->setTabKeyNavigation(false); // the arrows go through the rows, Tab on to the buttons
    roster_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(roster_, 1);

    auto* buttons = new QHBoxLayout;
    // Buttons join the row in the order of the calls. The stretch added before the last call keeps
    // Close apart at the far end.
    auto button = [this, buttons](const char* name, const char* key) {
        auto* b = new QPushButton(qText(texts_.text(key)), this);
        b->setObjectName(name);
        b->setAccessibleName(qText(windowTitleText(texts_.text(key))));
        // Push buttons in a QDialog are auto-default, so Enter would press whichever has the
        // focus. With that off, Enter goes to Start, the one default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    startButton_ = button("fleetStart", "FleetStart");
    stopButton_ = button("fleetStop", "FleetStop");
    printButton_ = button("fleetPrint", "FleetPrint");
    pdfButton_ = button("fleetPdf", "FleetPdf");
    buttons->addStretch(1);
    QPushButton* closeButton = button("fleetClose", "FleetClose");
    startButton_->setDefault(true);
    layout->addLayout(buttons);
    connect(startButton_, &QPushButton::clicked, this, &FleetBenchDialog::startRadio);
    connect(stopButton_, &QPushButton::clicked, this, &FleetBenchDialog::stopRadio);
    connect(printButton_, &QPushButton::clicked, this, &FleetBenchDialog::printRoster);
    connect(pdfButton_, &QPushButton::clicked, this, &FleetBenchDialog::exportRosterPdf);
    connect(closeButton, &QPushButton::clicked, this, &FleetBenchDialog::reject);
    showIdle("FleetConnectFirst");
    resize(760, 420);
}

// The dialog is radio_'s listener, so a run is ended here while the widgets its callbacks touch
// still exist.
FleetBenchDialog::~FleetBenchDialog() {
    radio_.cancel();
}

// The canvas held before is destroyed. printRoster dereferences printer_ untested, so a null
// pointer must not be passed.
void FleetBenchDialog::usePrinter(std::unique_ptr<PrintCanvas> printer) {
    printer_ = std::move(printer);
}

// The state between two radios, entered from the constructor and from radioDone. Print and PDF
// open up only once the roster has a row.
void FleetBenchDialog::showIdle(const char* statusKey) {
    status_->setText(qText(texts_.text(statusKey)));
    startButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    printButton_->setEnabled(!session_.roster().empty());
    pdfButton_->setEnabled(!session_.roster().empty());
    progress_->reset();
    // Start was disabled during the run and could not keep the focus; with it back, the next radio
    // can be started from the keyboard.
    startButton_->setFocus();
}

void FleetBenchDialog::tell(const std::string& key, const std::string& text, const std::string& detail) {
    prompts_.ask({PromptKind::Error, key, texts_.text("Caption"), text, detail});
}

void FleetBenchDialog::startRadio() {
    if (radio_.running()) {
        return;
    }
    port_.exchangeStarting();
    // The buttons change before radio_ starts. Should the start fail and report its row at once,
    // showIdle has the last word; set afterwards, these lines would leave the bench locked.
    startButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    printButton_->setEnabled(false);
    pdfButton_->setEnabled(false);
    status_->setText(qText(texts_.text("FleetWorking")));
    SerialOpenError error;
    const std::string device = port_.portDevice();
    radio_.start(device, device, error); // a port that cannot be opened is a failed row
}

// Changes no widget itself: the buttons return to idle through radioDone and its call of showIdle.
void FleetBenchDialog::stopRadio() {
    radio_.cancel();
}

// Escape and the window's own close button end up here as well as Close, so this one test covers
// them all.
void FleetBenchDialog::reject() {
    if (radio_.running()) {
        return; // Stop first: closing never cuts a radio off in the middle of its write
    }
    QDialog::reject();
}

bool FleetBenchDialog::writeAgain(const std::string& fingerprint) {
    Prompt question{PromptKind::QuestionYesNo, "FleetWriteAgain", texts_.text("Caption"),
                    texts_.text(TextMessage::of("FleetWriteAgain", fingerprint)), ""};
    // No is preselected and anything but Yes counts as a refusal, so a hasty Enter does not
    // overwrite a radio a second time.
    question.defaultNo = true;
    return prompts_.ask(question) == PromptAnswer::Yes;
}

void FleetBenchDialog::radioPhase(const std::string&, SafeWriteListener::Phase phase) {
    const bool writing = phase == SafeWriteListener::Phase::Writing;
    // Writing ends at a different block from the other phases, so the range is set anew for each
    // phase before the bar goes back to zero.
    progress_->setRange(0,
                        writing ? RadioImage::kLastWrittenBlock : static_cast<int>(RadioImage::kBlockCount));
    progress_->setValue(0);
}

void FleetBenchDialog::radioProgress(const std::string&, const std::string&, int position) {
    progress_->setValue(position);
}

void FleetBenchDialog::radioDone(const RosterRow& row) {
    const int at = roster_->rowCount();
    roster_->insertRow(at);
    // The cells follow the order of the column headings in the constructor. The loop below is
    // bounded by the table's column count, so a new heading needs a cell here too, or it reads
    // past the array.
    const std::string cells[] = {row.time, row.port,       row.fingerprint,
                                 row.band, row.backupFile, describeResult(row, texts_)};
    for (int column = 0; column < roster_->columnCount(); ++column) {
        roster_->setItem(at, column, new QTableWidgetItem(qText(cells[column])));
    }
    roster_->scrollToBottom();
    // saveRoster is given the whole roster after each radio, not just the new row. Both handlers
    // only show a message with the cause, so a full disk or a missing folder does not end the
    // session and the bench still returns to idle below.
    try {
        std::filesystem::create_directories(rosterFile_.parent_path());
        saveRoster(rosterFile_, session_.roster(), texts_);
    } catch (const std::filesystem::filesystem_error& e) {
        tell("FleetRosterNotKept", texts_.text(TextMessage::of("FleetRosterNotKept", rosterFile_.string())),
             e.code().message());
    } catch (const FileError& e) {
        tell("FleetRosterNotKept", texts_.text(TextMessage::of("FleetRosterNotKept", rosterFile_.string())),
             texts_.text(e.message()));
    }
    showIdle("FleetConnectNextWindow");
}

PageDrawing FleetBenchDialog::rosterPages() const {
    // The function captures the dialog and reads the session only when pages are drawn, so it must
    // not outlive the dialog.
    return [this](const PageGeometry& page) {
        const FleetSession::Plan& plan = session_.plan();
        return rosterPrintout(page, session_.roster(), plan.file.string(), plan.sha256, texts_);
    };
}

void FleetBenchDialog::printRoster() {
    // An empty result means the pages were printed; a value is the cause and becomes the detail of
    // the error box.
    if (const std::optional<std::string> failed = printPages(*printer_, rosterPages())) {
        tell("FleetPrintFailed", texts_.text("FleetPrintFailed"), *failed);
    }
}

void FleetBenchDialog::exportRosterPdf() {
    static const FileDialogRequest request{"PDF", "*.pdf", "pdf"};
    const std::optional<std::string> chosen = dialogs_.saveFileName(request);
    // The user closed the file dialog without a choice: nothing is written and no message appears.
    if (!chosen) {
        return;
    }
    if (const std::optional<std::string> failed = savePdf(*chosen, rosterPages(), texts_)) {
        tell("MsgPdfError", texts_.text("MsgPdfError"), *failed);
    }
}

} // namespace lowband
