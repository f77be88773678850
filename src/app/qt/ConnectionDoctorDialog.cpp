// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ConnectionDoctorDialog.h"

#include "link/DoctorText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lowband {

namespace {

// Shows a connection doctor's report as a tree and lets the user run the checks again. check()
// stores the port list and starts the doctor; its callbacks then lead to showReport(), which
// rebuilds the whole tree and the summary from the doctor's current report. Nothing is updated in
// place, so the report is the only state to keep right. The doctor works through the dialog's own
// scheduler and port, and done() cancels it before the dialog closes.
enum Column { CheckColumn, VerdictColumn, FindingColumn };

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// The doctor is given scheduler_ and port_, so both must stay declared before it in the class:
// members are built in that order and destroyed in reverse. No check starts here; that waits for
// check().
ConnectionDoctorDialog::ConnectionDoctorDialog(const LanguageTexts& texts, SystemRoot root, QWidget* parent)
    : QDialog(parent), texts_(texts), doctor_(std::move(root), scheduler_, port_) {
    setObjectName("connectionDoctorDialog");
    setWindowTitle(qt(texts_.text("DoctorTitle")));
    setAccessibleName(windowTitle());
    summary_ = new QLabel(this);
    summary_->setObjectName("doctorSummary");
    summary_->setWordWrap(true);
    checks_ = new QTreeWidget(this);
    checks_->setObjectName("doctorChecks");
    checks_->setAccessibleName(windowTitle());
    checks_->setColumnCount(3);
    checks_->setHeaderLabels({qt(texts_.text("DoctorColumnCheck")), qt(texts_.text("DoctorColumnVerdict")),
                              qt(texts_.text("DoctorColumnFinding"))});
    checks_->setWordWrap(true);
    // Findings wrap, so rows differ in height; uniform heights would size them all alike.
    checks_->setUniformRowHeights(false);
    checks_->setSelectionMode(QAbstractItemView::SingleSelection);
    checks_->header()->setSectionResizeMode(CheckColumn, QHeaderView::ResizeToContents);
    checks_->header()->setSectionResizeMode(VerdictColumn, QHeaderView::ResizeToContents);
    checks_->header()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(this);
    againButton_ = buttons->addButton(qt(texts_.text("DoctorAgain")), QDialogButtonBox::ActionRole);
    againButton_->setObjectName("doctorAgainButton");
    QPushButton* close = buttons->addButton(qt(texts_.text("DoctorClose")), QDialogButtonBox::RejectRole);
    close->setObjectName("doctorCloseButton");
    // Without the "(&A)" of a Chinese text, which a screen reader would read out.
    againButton_->setAccessibleName(qt(windowTitleText(texts_.text("DoctorAgain"))));
    close->setAccessibleName(qt(windowTitleText(texts_.text("DoctorClose"))));
    // Reads devices_ at the click, so it repeats the list last given to check(). That call assigns
    // devices_ to itself, which leaves it unchanged.
    connect(againButton_, &QPushButton::clicked, this, [this] { check(devices_); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(checks_, 1);
    layout->addWidget(buttons);
    resize(900, 520);

    doctor_.onPortChecked = [this](const PortReport&) { showReport(); };
    doctor_.onFinished = [this](const DoctorReport&) { showReport(); };
}

void ConnectionDoctorDialog::check(const std::vector<std::string>& devices) {
    devices_ = devices;
    doctor_.start(devices_);
    // Shows the state right after the start instead of waiting for the first callback.
    showReport();
}

QString ConnectionDoctorDialog::summary() const {
    return summary_->text();
}

// Accepting, rejecting and closing a QDialog all end here, so one override stops the check for
// each of them.
void ConnectionDoctorDialog::done(int result) {
    doctor_.cancel();
    QDialog::done(result);
}

void ConnectionDoctorDialog::showReport() {
    const DoctorReport& report = doctor_.report();
    checks_->clear();
    addSection(texts_.text("DoctorSystem"), report.system);
    for (const PortReport& port : report.ports) {
        addSection(port.device, port.checks);
    }
    // New items start collapsed, and clear() has just thrown away the old ones with their state.
    checks_->expandAll();
    againButton_->setEnabled(!doctor_.running());
    // While a check runs, the last port in the report is the one under way. Before the first port
    // is listed, and after the end, the general summary is shown.
    if (doctor_.running() && !report.ports.empty()) {
        summary_->setText(qt(texts_.text(TextMessage::of("DoctorRunning", report.ports.back().device))));
    } else {
        summary_->setText(qt(radioSummaryText(texts_, report)));
    }
    summary_->setAccessibleName(summary_->text());
}

// Builds up to three levels: the heading, a row for each check, and below it a row for its fix if
// it has one. Each item belongs to its parent, so clear() in showReport() deletes them.
void ConnectionDoctorDialog::addSection(const std::string& heading, const std::vector<CheckResult>& checks) {
    auto* section = new QTreeWidgetItem(checks_, {qt(heading)});
    // Works only on an item already in the tree, which the constructor call above has seen to.
    section->setFirstColumnSpanned(true);
    for (const CheckResult& check : checks) {
        const QString finding = qt(findingsText(texts_, check));
        auto* row = new QTreeWidgetItem(
            section, {qt(texts_.text(check.nameKey)), qt(verdictText(texts_, check.verdict)), finding});
        row->setToolTip(FindingColumn, finding);
        if (check.verdict == Verdict::Problem) {
            QFont bold = row->font(VerdictColumn);
            bold.setBold(true);
            row->setFont(VerdictColumn, bold);
        }
        if (!check.fix.empty()) {
            const QString fix = qt(texts_.text(TextMessage::of("DoctorFixLabel", check.fix)));
            auto* fixRow = new QTreeWidgetItem(row, {QString(), QString(), fix});
            fixRow->setToolTip(FindingColumn, fix);
        }
    }
}

} // namespace lowband
