// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/BackupsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lowband {

// Rows are filled in the order of the entries given and are not sorted afterwards, so row n stands
// for backups_[n]; chosen() relies on that. Turning on sorting in the table would break it. The
// texts are read only here and no reference to them is kept.
BackupsDialog::BackupsDialog(std::vector<BackupEntry> backups, const LanguageTexts& texts, QWidget* parent)
    : QDialog(parent), backups_(std::move(backups)) {
    setObjectName("backupsDialog");
    setWindowTitle(QString::fromStdString(windowTitleText(texts.text("backups"))));
    auto text = [&texts](const char* key) {
        return QString::fromStdString(windowTitleText(texts.text(key)));
    };

    // Must match the number of header labels and of cells built for each row below.
    constexpr int kColumns = 5;
    list_ = new QTableWidget(static_cast<int>(backups_.size()), kColumns, this);
    list_->setObjectName("backupList");
    list_->setAccessibleName(QString::fromStdString(texts.text("AccBackupList")));
    list_->setHorizontalHeaderLabels({text("BackupTaken"), text("BackupRadio"), text("BackupBand"),
                                      text("BackupChannels"), text("BackupFile")});
    list_->verticalHeader()->hide();
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTabKeyNavigation(false); // the arrows go through the rows, Tab on to the buttons
    list_->horizontalHeader()->setStretchLastSection(true);
    int row = 0;
    for (const BackupEntry& backup : backups_) {
        const QString channels = QString::number(backup.programmedChannels);
        // A backup without a fingerprint shows "-" in the radio column.
        const QString radio =
            backup.fingerprint.empty() ? QStringLiteral("-") : QString::fromStdString(backup.fingerprint);
        const QString cells[kColumns] = {QString::fromStdString(backup.taken), radio,
                                         QString::fromStdString(backup.band), channels,
                                         QString::fromStdString(backup.file.filename().string())};
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The file column shows the bare file name, so the full path is put in the tooltip of
            // each cell in the row.
            item->setToolTip(QString::fromStdString(backup.file.string()));
            list_->setItem(row, column, item);
        }
        ++row;
    }
    // After the rows are filled, because the widths are measured from the cells' contents.
    list_->resizeColumnsToContents();
    // Selecting a row also makes it current, so Open pressed at once yields the first backup.
    if (!backups_.empty()) {
        list_->selectRow(0);
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open = buttons->addButton(text("BOpen"), QDialogButtonBox::AcceptRole);
    open->setObjectName("openBackup");
    // With an empty list there is nothing to open, so only Cancel can be used.
    open->setEnabled(!backups_.empty());
    buttons->addButton(text("BCancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(520, 320);
}

// Gives a path only after the dialog was accepted; before that, or after Cancel, the current row
// does not count. The row is -1 when no cell is current. With three backups, row 1 gives the
// second one's file and rows outside 0 to 2 give none.
std::optional<std::filesystem::path> BackupsDialog::chosen() const {
    const int row = list_->currentRow();
    if (result() != QDialog::Accepted || row < 0 || row >= static_cast<int>(backups_.size())) {
        return std::nullopt;
    }
    return backups_[static_cast<std::size_t>(row)].file;
}

} // namespace lowband
