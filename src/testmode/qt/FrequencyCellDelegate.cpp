// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/qt/FrequencyCellDelegate.h"

#include <QKeyEvent>

namespace lowband {

// Keeps hold of the editor the base class made, so that commitOpenEditor can reach it later. The
// member is mutable because Qt declares this function const.
QWidget* FrequencyCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    openEditor_ = QStyledItemDelegate::createEditor(parent, option, index);
    return openEditor_;
}

void FrequencyCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // A late removal of an earlier editor must not clear the pointer to a newer one.
    if (editor == openEditor_) {
        openEditor_ = nullptr;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void FrequencyCellDelegate::commitOpenEditor() {
    if (QWidget* editor = openEditor_) {
        // The text is committed first: closeEditor lets the view drop the editor, and what was
        // typed would go with it.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool FrequencyCellDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Asked before the base class, which would otherwise act itself on keys such as Enter and Tab.
    if (event->type() == QEvent::KeyPress && keyFilter && keyFilter(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace lowband
