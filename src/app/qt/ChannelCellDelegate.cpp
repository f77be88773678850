// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ChannelCellDelegate.h"

#include "app/qt/ChannelGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace lowband {

namespace {
const char* const kColumnProperty = "lowbandColumn";
}

QWidget* ChannelCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setProperty(kColumnProperty, index.column());
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line && ChannelGrid::isFrequencyColumn(index.column())) {
        // Pasted text is held to the characters the key filter lets through.
        line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), line));
    }
    return editor;
}

bool ChannelCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor != nullptr && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit enterPressed();
            return true;
        }
        if (!ChannelGrid::keyAccepted(editor->property(kColumnProperty).toInt(), *key)) {
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace lowband
