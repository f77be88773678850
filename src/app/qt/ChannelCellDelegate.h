// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace lowband {

// The grid's text editor for a cell: keys that a frequency column refuses
// never reach it, and Enter commits the text and then asks the grid to move on.
class ChannelCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

} // namespace lowband
