// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ShortcutsDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lowband {
namespace {

QString plain(QString text) {
    // "&File" and "文件(&F)" as the eye reads them, and no "..." after a command.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    // Comes after the bracketed form is gone, otherwise "文件(&F)" would end up as "文件(F)".
    text.remove(QLatin1Char('&'));
    // In a menu text, what follows a tab is the key shown at the right, which has a column of its
    // own here.
    text = text.section(QLatin1Char('\t'), 0, 0);
    if (text.endsWith(QStringLiteral("..."))) {
        text.chop(3);
    }
    return text.trimmed();
}

} // namespace

// Only a reference to the menu bar is kept, so the menu bar must outlive the dialog.
ShortcutsDialog::ShortcutsDialog(const QMenuBar& menus, QWidget* parent) : QDialog(parent), menus_(menus) {
    setObjectName("shortcutsDialog");
    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName("shortcutsTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    closeButton_ = buttons->button(QDialogButtonBox::Close);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(table_);
    column->addWidget(buttons);
}

void ShortcutsDialog::showShortcuts(const QString& title, const QString& commandHeader, const QString& keyHeader,
                                    const QString& closeText) {
    setWindowTitle(title);
    closeButton_->setText(closeText);
    table_->setHorizontalHeaderLabels({commandHeader, keyHeader});
    // Drops the rows of the last opening, which would otherwise be listed twice.
    table_->setRowCount(0);
    for (QAction* entry : menus_.actions()) {
        const QMenu* menu = entry->menu();
        // Entries of the bar without a menu, and hidden menus, have no rows.
        if (menu == nullptr || !entry->isVisible()) {
            continue;
        }
        for (QAction* item : menu->actions()) {
            // This also passes over separators, which have no shortcut.
            if (item->shortcuts().isEmpty() || !item->isVisible()) {
                continue;
            }
            QStringList keys;
            for (const QKeySequence& key : item->shortcuts()) {
                keys << key.toString(QKeySequence::NativeText);
            }
            const int row = table_->rowCount();
            table_->insertRow(row);
            // Gives a text such as "File > Open"; the table takes ownership of the item.
            table_->setItem(row, 0, new QTableWidgetItem(plain(entry->text()) + " > " + plain(item->text())));
            table_->setItem(row, 1, new QTableWidgetItem(keys.join(QStringLiteral(", "))));
        }
    }
    table_->resizeColumnsToContents();
    // The hidden vertical header still knows the height of the rows together: 300 pixels of rows
    // make a dialog 420 high, while 600 are held at 560 and the table scrolls.
    resize(table_->horizontalHeader()->length() + 60, qMin(560, table_->verticalHeader()->length() + 120));
}

} // namespace lowband
