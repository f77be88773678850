#include "app/qt/ChannelGrid.h"

#include "radio/ChannelTableEditor.h"
#include "radio/ScreenModel.h"

#include <QKeyEvent>

namespace lowband {

ChannelGrid::ChannelGrid(QWidget* parent) : QTableView(parent) {}

bool ChannelGrid::isFrequencyColumn(int column) {
    return column == ChannelTable::kRx || column == ChannelTable::kTx;
}

bool ChannelGrid::keyAccepted(int column, const QKeyEvent& key) {
    const QString text = key.text();
    if (text.size() != 1 || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        return true; // not a character: cursor keys, shortcuts
    }
    const QChar character = text.front();
    const char16_t code = character.unicode();
    if ((code < 0x20 && code != ChannelTableEditor::kBackspace && code != ChannelTableEditor::kEnter) ||
        code == 0x7F) {
        return true; // Tab, Escape, Delete: keys, not typed characters
    }
    if (code > 0x7F) {
        return !isFrequencyColumn(column);
    }
    return ChannelTableEditor::acceptsKey(column, static_cast<char>(code));
}

QRect ChannelGrid::cellRect(int column, int row) const {
    return visualRect(model()->index(row, column));
}

void ChannelGrid::commitOpenEditor() {
    if (QWidget* editor = indexWidget(currentIndex()); editor != nullptr && state() == EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ChannelGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    if (!keyAccepted(currentIndex().column(), *event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ChannelGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous); // commits a text editor on the old cell
    if (current.isValid()) {
        emit currentCellChanged(current.column(), current.row());
    }
}

} // namespace lowband
