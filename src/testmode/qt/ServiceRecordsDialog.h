// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileDialogs.h"
#include "files/PrintCanvas.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"
#include "testmode/ServiceRecordStore.h"
#include "testmode/ServiceReport.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace lowband {

// File > Service Records: the sessions newest first under their radio, and
// the chosen one as its report, with print, print preview and PDF of it.
class ServiceRecordsDialog : public QDialog {
    Q_OBJECT
public:
    // `printer` is the default printer (tests record pages); `dialogs` ask for the PDF's name.
    ServiceRecordsDialog(const ServiceRecordStore& store, const LanguageTexts& texts, Prompts& prompts,
                         FileDialogs& dialogs, PrintCanvas& printer, QWidget* parent = nullptr);

    // The session shown, if any.
    const std::optional<ServiceSession>& shownSession() const { return shown_; }

    void printReport();
    void previewReport();
    void saveReportPdf();

private:
    void fillList();
    void showSession(const ServiceSession& session);
    PrintedReport printed() const;

    const LanguageTexts& texts_;
    Prompts& prompts_;
    FileDialogs& dialogs_;
    PrintCanvas& printer_;
    std::vector<ServiceRadio> radios_;
    std::optional<ServiceSession> shown_;

    QTreeWidget* list_;
    QLabel* facts_;
    QTableWidget* table_;
    QLabel* details_;
    QPushButton* printButton_;
    QPushButton* previewButton_;
    QPushButton* pdfButton_;
    QPushButton* closeButton_;
};

} // namespace lowband
