// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ChannelGridModel.h"

#include "settings/FilledText.h"
#include "settings/TrimmedText.h"

#include <QApplication>
#include <QPalette>

#include <array>
#include <string>

namespace lowband {

namespace {

// The columns as a sentence names them, after the channel number.
constexpr std::array<const char*, ChannelTable::kColumns> kSpokenColumns = {
    "", "AccRx", "AccTx", "AccRxTone", "AccTxTone", "AccBusy", "AccShift"};

} // namespace

// Serves the grid its texts straight from the document's screen table and keeps no copy. Reads go
// through data(); a text typed by the user goes through setData() into the document, and
// dataChanged makes the views read it back. Changes made to the document by other routes show only
// after refresh(). The document and the texts are held by reference, so both must outlive the
// model.
ChannelGridModel::ChannelGridModel(ChannelDocument& document, const LanguageTexts& texts, QObject* parent)
    : QAbstractTableModel(parent), document_(document), texts_(texts) {}

// A valid parent is a cell, and cells of a flat table have no children, so the count is zero
// there; columnCount() does the same.
int ChannelGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ChannelTable::kRows;
}

int ChannelGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ChannelTable::kColumns;
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(document_.screen().table.cell(index.column(), index.row()));
    case Qt::AccessibleTextRole:
        if (isFixed(index.column(), index.row())) {
            return {}; // the text shown
        }
        return spokenCell(index.column(), index.row());
    case Qt::BackgroundRole:
        if (isFixed(index.column(), index.row())) {
            return QApplication::palette().button();
        }
        return {};
    case Qt::ForegroundRole:
        // Fixed cells are not enabled (the cursor skips them) but read as normal text.
        if (isFixed(index.column(), index.row())) {
            return QApplication::palette().windowText();
        }
        return {};
    default:
        return {};
    }
}

// "Channel 3, receive tone, 67.0"; a cell with nothing in it is "empty".
QString ChannelGridModel::spokenCell(int column, int row) const {
    // Trimmed first, so that a cell holding only blanks is also spoken as empty.
    std::string value(trimmed(document_.screen().table.cell(column, row)));
    if (value.empty()) {
        value = texts_.text("AccEmpty");
    }
    // The row doubles as the channel number because row 0 holds the headers: row 3, column 3 with
    // "67.0" fills in "3", the AccRxTone text and "67.0".
    return QString::fromStdString(fillPlaceholders(
        texts_.text("AccCell"),
        {std::to_string(row), texts_.text(kSpokenColumns[static_cast<std::size_t>(column)]), value}));
}

bool ChannelGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || isFixed(index.column(), index.row())) {
        return false;
    }
    // Only this cell is announced below; if the document changes others as well, they need
    // refresh().
    document_.typeText(index.column(), index.row(), value.toString().toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole});
    return true;
}

Qt::ItemFlags ChannelGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || isFixed(index.column(), index.row())) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Announces new values, not a new shape, so the views keep their selection and current cell. The
// colour roles are left out because they depend on a cell's position, not on its text.
void ChannelGridModel::refresh() {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                     {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole});
}

} // namespace lowband
