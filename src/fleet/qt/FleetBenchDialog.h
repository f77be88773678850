// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileDialogs.h"
#include "files/PrintJob.h"
#include "fleet/FleetRadio.h"
#include "fleet/FleetSession.h"
#include "link/PortChoice.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"
#include "settings/Prompts.h"

#include <QDialog>

#include <filesystem>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace lowband {

class PrintCanvas;

// Program > Program Several Radios...: the bench where one plan goes into one
// radio after another on the chosen port. Start (Enter) programs the radio
// on the cable; its row joins the roster, which is kept as a CSV beside the
// backups after every radio and can be printed or saved as a PDF; then the
// next radio is asked for. Stop ends the radio at work; a failed radio never
// ends the session.
class FleetBenchDialog : public QDialog, private FleetRadioListener {
    Q_OBJECT
public:
    FleetBenchDialog(FleetSession::Plan plan, const BackupStore& backups, PortChoice& port, Prompts& prompts,
                     FileDialogs& dialogs, const LanguageTexts& texts, QWidget* parent = nullptr);
    ~FleetBenchDialog() override;

    const FleetSession& session() const { return session_; }
    const std::filesystem::path& rosterFile() const { return rosterFile_; }
    // Where Print draws: the default printer unless a test gives another.
    void usePrinter(std::unique_ptr<PrintCanvas> printer);

    void startRadio();
    void stopRadio();
    void printRoster();
    void exportRosterPdf();

private:
    bool writeAgain(const std::string& fingerprint) override;
    void radioPhase(const std::string& port, SafeWriteListener::Phase phase) override;
    void radioProgress(const std::string& port, const std::string& textKey, int position) override;
    void radioDone(const RosterRow& row) override;
    void reject() override;

    void showIdle(const char* statusKey);
    // The roster's pages, for the printer and the PDF alike.
    PageDrawing rosterPages() const;
    // An error box: the key, its text as filled in, and the cause.
    void tell(const std::string& key, const std::string& text, const std::string& detail);

    const LanguageTexts& texts_;
    Prompts& prompts_;
    FileDialogs& dialogs_;
    PortChoice& port_;
    FleetSession session_;
    QtStepScheduler scheduler_;
    QtSerialControl line_;
    FleetRadio radio_;
    std::filesystem::path rosterFile_;
    std::unique_ptr<PrintCanvas> printer_;

    QLabel* status_;
    QProgressBar* progress_;
    QTableWidget* roster_;
    QPushButton* startButton_;
    QPushButton* stopButton_;
    QPushButton* printButton_;
    QPushButton* pdfButton_;
};

} // namespace lowband
