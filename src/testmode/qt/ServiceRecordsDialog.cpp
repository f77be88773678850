// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/qt/ServiceRecordsDialog.h"

#include "files/PrintJob.h"
#include "files/qt/PrintOutput.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lowband {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QString joinedLines(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines) {
        out << qt(line);
    }
    return out.join('\n');
}

// The role under which a session's row keeps its id in column 0. Radio rows are given none.
constexpr int kSessionIdRole = Qt::UserRole;

} // namespace

// The store is read once, here, and the sessions are kept in radios_. A record added to the store
// later appears only in a newly built dialog.
ServiceRecordsDialog::ServiceRecordsDialog(const ServiceRecordStore& store, const LanguageTexts& texts,
                                           Prompts& prompts, FileDialogs& dialogs, PrintCanvas& printer,
                                           QWidget* parent)
    : QDialog(parent), texts_(texts), prompts_(prompts), dialogs_(dialogs), printer_(printer),
      radios_(serviceRadios(store.list())) {
    setObjectName("serviceRecordsDialog");
    setWindowTitle(qt(texts.text("ServiceRecordsCaption")));

    list_ = new QTreeWidget(this);
    list_->setObjectName("serviceList");
    list_->setHeaderLabels({qt(texts.text("ServiceListDate")), qt(texts.text("ServiceListPort")),
                            qt(texts.text("ServiceListChanged"))});
    list_->setRootIsDecorated(true);
    list_->setAccessibleName(qt(texts.text("AccServiceList")));
    facts_ = new QLabel(this);
    facts_->setObjectName("reportFacts");
    table_ = new QTableWidget(this);
    table_->setObjectName("reportTable");
    table_->setAccessibleName(qt(texts.text("AccServiceReport")));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false); // the arrows go through the cells, Tab on to the buttons
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    details_ = new QLabel(this);
    details_->setObjectName("reportDetails");
    details_->setWordWrap(true);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    printButton_ = buttons->addButton(qt(texts.text("ServicePrint")), QDialogButtonBox::ActionRole);
    printButton_->setObjectName("printReportButton");
    previewButton_ = buttons->addButton(qt(texts.text("ServicePreview")), QDialogButtonBox::ActionRole);
    previewButton_->setObjectName("previewReportButton");
    pdfButton_ = buttons->addButton(qt(texts.text("ServicePdf")), QDialogButtonBox::ActionRole);
    pdfButton_->setObjectName("pdfReportButton");
    closeButton_ = buttons->addButton(qt(texts.text("Bclose")), QDialogButtonBox::RejectRole);
    closeButton_->setObjectName("closeButton");
    // Without the "(&P)" of a Chinese text, which a screen reader would read out.
    for (auto [button, key] :
         {std::pair{printButton_, "ServicePrint"}, std::pair{previewButton_, "ServicePreview"},
          std::pair{pdfButton_, "ServicePdf"}, std::pair{closeButton_, "Bclose"}}) {
        button->setAccessibleName(qt(windowTitleText(texts.text(key))));
    }

    auto* report = new QVBoxLayout;
    report->addWidget(facts_);
    report->addWidget(table_, 1);
    report->addWidget(details_);
    auto* parts = new QHBoxLayout;
    parts->addWidget(list_, 1);
    parts->addLayout(report, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(parts, 1);
    layout->addWidget(buttons);

    // The row holds only an id, so the session is looked up again in radios_. The search does not
    // stop at a match: were two sessions to share an id, the later one would stay on show.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const QString id = item != nullptr ? item->data(0, kSessionIdRole).toString() : QString();
        for (const ServiceRadio& radio : radios_) {
            for (const ServiceSession& session : radio.sessions) {
                if (qt(session.id) == id) {
                    showSession(session);
                }
            }
        }
    });
    connect(printButton_, &QPushButton::clicked, this, &ServiceRecordsDialog::printReport);
    connect(previewButton_, &QPushButton::clicked, this, &ServiceRecordsDialog::previewReport);
    connect(pdfButton_, &QPushButton::clicked, this, &ServiceRecordsDialog::saveReportPdf);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Must come before fillList: selecting the first session there runs showSession, which turns
    // the three buttons on. In the other order they would be off with a report in view.
    for (QPushButton* button : {printButton_, previewButton_, pdfButton_}) {
        button->setEnabled(false);
    }
    // Needs the currentItemChanged connection made above, or the first session would be selected
    // without its report appearing.
    fillList();
    resize(900, 520);
}

// Builds one top row for each radio with its sessions as children, then selects the first session
// of the first radio. With no records nothing is selected, the report stays blank and the print
// buttons stay off.
void ServiceRecordsDialog::fillList() {
    for (const ServiceRadio& radio : radios_) {
        // Giving the parent to the constructor puts the row in the tree, which then owns it.
        auto* radioItem = new QTreeWidgetItem(list_, {qt(radio.fingerprint)});
        for (const ServiceSession& session : radio.sessions) {
            auto* item = new QTreeWidgetItem(radioItem, {qt(localTimeText(session.started)), qt(session.port),
                                                         qt(changesText(session, texts_))});
            // The currentItemChanged handler reads this id from the same column and role, so the
            // two must change together.
            item->setData(0, kSessionIdRole, qt(session.id));
        }
        radioItem->setExpanded(true);
    }
    list_->resizeColumnToContents(0);
    // topLevelItem(0) is null in an empty tree, so the call on it needs this check.
    if (!radios_.empty()) {
        list_->setCurrentItem(list_->topLevelItem(0)->child(0));
    }
}

// Keeps a copy of the session for printing and fills the three report parts from it. Everything is
// replaced, so nothing of the session shown before is left behind.
void ServiceRecordsDialog::showSession(const ServiceSession& session) {
    shown_ = session;
    // printed() builds its report from the same session and texts, so paper and PDF carry what is
    // seen here.
    const ServiceReport report = ServiceReport::of(session, texts_);
    facts_->setText(joinedLines(report.facts));
    // Clears the header titles along with the cells, so the titles have to be set again below.
    table_->clear();
    // The table needs its size before the cells are set, because setItem does not place an item
    // outside the current rows and columns.
    table_->setColumnCount(static_cast<int>(report.columnTitles.size()));
    table_->setRowCount(static_cast<int>(report.rows.size()));
    QStringList titles;
    for (const std::string& title : report.columnTitles) {
        titles << qt(title);
    }
    table_->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < static_cast<int>(report.rows.size()); ++r) {
        const ServiceReportRow& row = report.rows[static_cast<std::size_t>(r)];
        // Four cells in a fixed order: name, before, after, change. The report's column titles set
        // the number of columns, so they must be four and in this order.
        const QStringList cells{qt(row.name), QString::number(row.before), QString::number(row.after),
                                qt(changeText(row.change()))};
        for (int c = 0; c < cells.size(); ++c) {
            table_->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    // Done after filling, as the width is taken from the contents.
    table_->resizeColumnToContents(0);
    // One label holds the channel title, each channel on its own line indented by two spaces, and
    // last the note behind its title.
    std::vector<std::string> details{report.channelsTitle};
    for (const std::string& channel : report.channels) {
        details.push_back("  " + channel);
    }
    details.push_back(report.noteTitle + " " + report.note);
    details_->setText(joinedLines(details));
    // shown_ is never emptied again, so once on, the buttons stay on.
    for (QPushButton* button : {printButton_, previewButton_, pdfButton_}) {
        button->setEnabled(true);
    }
}

// shown_ must hold a session, as it is dereferenced unchecked; the three callers return early when
// it does not.
PrintedReport ServiceRecordsDialog::printed() const {
    return ServiceReport::of(*shown_, texts_).printed();
}

void ServiceRecordsDialog::printReport() {
    if (!shown_) {
        return;
    }
    // The namespace is spelled out because the member of the same name hides the free function. A
    // returned text is the reason for the failure; no value means there is nothing to report.
    if (const std::optional<std::string> failure = lowband::printReport(printer_, printed())) {
        prompts_.ask({PromptKind::Error, "MsgNoPrinter", texts_.text("Caption"), texts_.text("MsgNoPrinter"),
                      *failure});
    }
}

void ServiceRecordsDialog::previewReport() {
    if (!shown_) {
        return;
    }
    // The preview and the PDF both draw through reportDrawing, so a change to the layout there
    // reaches both.
    previewPages(this, reportDrawing(printed()));
}

void ServiceRecordsDialog::saveReportPdf() {
    if (!shown_) {
        return;
    }
    static const FileDialogRequest request{"PDF", "*.pdf", "pdf"};
    // The session is checked before the name is asked for, so no file dialog opens without a
    // report to save.
    const std::optional<std::string> chosen = dialogs_.saveFileName(request);
    // No name means that the dialog was cancelled: nothing is written and no box appears.
    if (!chosen) {
        return;
    }
    // As in printReport, a value is the failure's text, which goes into the box as its detail.
    if (const std::optional<std::string> failure = savePdf(*chosen, reportDrawing(printed()), texts_)) {
        prompts_.ask(
            {PromptKind::Error, "MsgPdfError", texts_.text("Caption"), texts_.text("MsgPdfError"), *failure});
    }
}

} // namespace lowband
