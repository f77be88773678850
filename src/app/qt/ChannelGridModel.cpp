// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ChannelGridModel.h"

#include <QApplication>
#include <QPalette>

namespace lowband {

ChannelGridModel::ChannelGridModel(ChannelDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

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

bool ChannelGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || isFixed(index.column(), index.row())) {
        return false;
    }
    document_.typeText(index.column(), index.row(), value.toString().toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ChannelGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || isFixed(index.column(), index.row())) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void ChannelGridModel::refresh() {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
}

} // namespace lowband
