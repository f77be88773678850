// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

#include <string>

namespace lowband {

// The grid's editors of a cell: a text editor for the frequencies, whose
// refused keys never reach it, and a list of the choices for the tones and
// the YES/NO options, which takes a typed text for the choice it stands for.
// Enter commits the editor and then asks the grid to move on; a list item
// picked is committed at once.
class ChannelCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void enterPressed();
    // A list cell was given a text that is none of its choices; it keeps its text.
    void choiceRefused(int column, int row, const std::string& typed) const;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

} // namespace lowband
