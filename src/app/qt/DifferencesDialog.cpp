// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/DifferencesDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace lowband {
namespace {

// Shows a list of differing fields in a read-only table of three columns and copies it as text.
// The constructor builds an empty table; showRows() then sets title, headers, rows and size, and
// should be called before the dialog is shown. The copy button and the copy shortcut both go
// through copiedText(), which reads the table's items rather than the original rows. That works
// because showRows() puts an item into every cell.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

constexpr int kShownRows = 20; // beyond these the table scrolls

} // namespace

// The texts are kept by reference and must outlive the dialog. The title and column headers are
// left to showRows().
DifferencesDialog::DifferencesDialog(const LanguageTexts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts) {
    setObjectName("differencesDialog");
    summary_ = new QLabel(this);
    summary_->setObjectName("differencesSummary");
    summary_->setWordWrap(true);
    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName("differencesTable");
    table_->setAccessibleName(qt(texts_.text("AccDifferences")));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false); // the arrows go through the rows, Tab on to the buttons
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role keeps the dialog open after a click; only Close rejects it.
    QPushButton* copyButton = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    copyButton->setObjectName("copyButton");
    copyButton->setText(qt(texts_.text("VerifyCopy")));
    buttons->button(QDialogButtonBox::Close)->setText(qt(texts_.text("Bclose")));
    // Without the "(&P)" of a Chinese text, which a screen reader would read out.
    copyButton->setAccessibleName(qt(windowTitleText(texts_.text("VerifyCopy"))));
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(qt(windowTitleText(texts_.text("Bclose"))));
    connect(copyButton, &QPushButton::clicked, this, &DifferencesDialog::copy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A shortcut's default context is the whole window, so it also works while a button has the
    // focus.
    connect(new QShortcut(QKeySequence::Copy, table_), &QShortcut::activated, this, &DifferencesDialog::copy);
    auto* column = new QVBoxLayout(this);
    column->addWidget(summary_);
    column->addWidget(table_, 1);
    column->addWidget(buttons);
}

// Can be called again: the row count is set to the new number, and setItem() deletes the item it
// replaces.
void DifferencesDialog::showRows(const std::string& summary, const std::vector<DifferenceRow>& rows) {
    setWindowTitle(qt(texts_.text("VerifyTitle")));
    summary_->setText(qt(summary));
    table_->setHorizontalHeaderLabels(
        {qt(texts_.text("VerifyField")), qt(texts_.text("VerifyScreen")), qt(texts_.text("VerifyRadio"))});
    table_->setRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const DifferenceRow& difference : rows) {
        table_->setItem(row, 0, new QTableWidgetItem(qt(difference.field)));
        table_->setItem(row, 1, new QTableWidgetItem(qt(difference.first)));
        table_->setItem(row, 2, new QTableWidgetItem(qt(difference.second)));
        ++row;
    }
    table_->resizeColumnsToContents();
    // Room for the columns and some rows; the screen's available area bounds it.
    const int rowsShown = std::min(kShownRows, std::max(1, table_->rowCount()));
    // The row count is held between 1 and 20: an empty table is sized as for one row, 300 rows as
    // for 20. With a section size of 30, those 20 give a height of 20 * 30 + 160 = 760.
    QSize wanted(table_->horizontalHeader()->length() + 80,
                 table_->verticalHeader()->defaultSectionSize() * rowsShown + 160);
    // Uses the parent's screen, or the primary one without a parent. If there is no screen, the
    // size stays as computed.
    if (const QScreen* screen =
            parentWidget() != nullptr ? parentWidget()->screen() : QApplication::primaryScreen()) {
        // Width and height are bounded separately to nine tenths: an available area of 1920 by
        // 1040 allows 1728 by 936, so a height of 760 stays.
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    resize(wanted);
}

QString DifferencesDialog::copiedText() const {
    // The set puts rows into table order, whatever order they were selected in: picking row 7 and
    // then row 2 copies 2 first.
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.insert(index.row());
    }
    if (rows.empty()) {
        for (int row = 0; row < table_->rowCount(); ++row) {
            rows.insert(row);
        }
    }
    QString text;
    for (int row : rows) {
        // Every line ends in a line break, the last one too, so three rows give three complete
        // lines. An empty table gives an empty text.
        text += table_->item(row, 0)->text() + '\t' + table_->item(row, 1)->text() + '\t' +
                table_->item(row, 2)->text() + "\r\n";
    }
    return text;
}

void DifferencesDialog::copy() const {
    QGuiApplication::clipboard()->setText(copiedText());
}

} // namespace lowband
