// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ChannelCellDelegate.h"

#include "app/qt/ChannelGrid.h"
#include "radio/ChannelTableEditor.h"
#include "radio/ToneChoices.h"
#include "radio/ValueEncodings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace lowband {

namespace {
// Carries the column from createEditor to eventFilter, which is handed the editor but no model
// index.
const char* const kColumnProperty = "lowbandColumn";
constexpr int kVisibleChoices = 20;

bool isToneColumn(int column) {
    return column == ChannelTable::kRxTone || column == ChannelTable::kTxTone;
}

QComboBox* choiceList(QWidget* parent, int column) {
    auto* list = new QComboBox(parent);
    list->setObjectName(isToneColumn(column) ? "toneCellEditor" : "yesNoCellEditor");
    // Editable, so that a typed text reaches it whole; the choice it stands
    // for is found when it is committed, never completed while typing.
    list->setEditable(true);
    // An editable combo box comes with a completer of its own, which would fill in text while the
    // user types.
    list->setCompleter(nullptr);
    // Without this, Enter in the box could add the typed text to the list as a new item.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMaxVisibleItems(kVisibleChoices);
    list->setStyleSheet("QComboBox { combobox-popup: 0; }"); // a list of 20 rows, not a full-height popup
    if (isToneColumn(column)) {
        for (const std::string& tone : toneChoices()) {
            list->addItem(QString::fromStdString(tone));
        }
    } else {
        for (std::string_view option : {kYes, kNo}) {
            list->addItem(QString::fromLatin1(option.data(), static_cast<qsizetype>(option.size())));
        }
    }
    return list;
}

} // namespace

QWidget* ChannelCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = nullptr;
    if (ChannelTableEditor::isListColumn(index.column())) {
        QComboBox* list = choiceList(parent, index.column());
        // This method is const but the delegate's commitData and closeEditor signals are not,
        // hence the cast.
        auto* self = const_cast<ChannelCellDelegate*>(this);
        // The activated signal comes from a pick by the user, not from setCurrentIndex, so filling
        // the editor or stepping with the arrows commits nothing. The commit goes first, while the
        // editor still holds the value.
        connect(list, &QComboBox::activated, self, [self, list] {
            emit self->commitData(list);
            emit self->closeEditor(list, QAbstractItemDelegate::NoHint);
        });
        editor = list;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    editor->setProperty(kColumnProperty, index.column());
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line && ChannelGrid::isFrequencyColumn(index.column())) {
        // Pasted text is held to the characters the key filter lets through.
        line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), line));
    }
    return editor;
}

void ChannelCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* list = qobject_cast<QComboBox*>(editor);
    if (list == nullptr) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    // A cell text that is not among the choices gives index -1, which clears the edit field. The
    // text is therefore set afterwards, so that it still shows.
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
    list->setEditText(text);
    list->lineEdit()->selectAll(); // a key typed on the cell replaces its text
}

// For a list, the typed text is turned into the choice it stands for and that choice is written,
// not the typing itself. When there is none, the model is left alone and choiceRefused reports
// column, row and text.
void ChannelCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    auto* list = qobject_cast<QComboBox*>(editor);
    if (list == nullptr) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const std::string typed = list->currentText().toStdString();
    if (const std::optional<std::string> choice = ChannelTableEditor::listChoice(index.column(), typed)) {
        model->setData(index, QString::fromStdString(*choice), Qt::EditRole);
    } else {
        emit choiceRefused(index.column(), index.row(), typed);
    }
}

// Sees the editor's events before the editor does; returning true swallows a key. Enter is handled
// here in full, so the base class does not act on it too. The order matters: the value is written
// and the editor closed before enterPressed lets the grid move on.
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
        auto* list = qobject_cast<QComboBox*>(editor);
        // With Alt held, the arrows are left to the combo box, which opens its popup on Alt+Down.
        if (list != nullptr && !(key->modifiers() & Qt::AltModifier) &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // Up and Down step through the choices; only Enter or leaving the cell writes one.
            const int step = key->key() == Qt::Key_Down ? 1 : -1;
            // Stops at both ends instead of wrapping: in the YES/NO list, Down on index 1 stays at
            // 1. From -1, a text that is no choice, either arrow lands on index 0.
            list->setCurrentIndex(std::clamp(list->currentIndex() + step, 0, list->count() - 1));
            return true;
        }
        if (!ChannelGrid::keyAccepted(editor->property(kColumnProperty).toInt(), *key)) {
            return true;
        }
    }
    // Keys let through and other events, such as loss of focus, get the base delegate's usual
    // handling.
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace lowband
