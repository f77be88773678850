// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ChannelGrid.h"

#include "radio/ChannelTableEditor.h"
#include "radio/ScreenModel.h"

#include <QKeyEvent>

#include <numeric>

namespace lowband {

ChannelGrid::ChannelGrid(QWidget* parent) : QTableView(parent) {}

bool ChannelGrid::isFrequencyColumn(int column) {
    return column == ChannelTable::kRx || column == ChannelTable::kTx;
}

// True means the key may go on to the table or editor, not that it types something. The same test
// serves the grid's own key presses and those in an open editor.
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
    // Characters beyond ASCII are refused in the frequency columns only. Below this point the code
    // fits in 7 bits, so the cast to char loses nothing.
    if (code > 0x7F) {
        return !isFrequencyColumn(column);
    }
    return ChannelTableEditor::acceptsKey(column, static_cast<char>(code));
}

// Takes the column first, the reverse of the model's index().
QRect ChannelGrid::cellRect(int column, int row) const {
    return visualRect(model()->index(row, column));
}

// Writes the value before closing, as closing alone would drop what was typed. Does nothing when
// no cell is being edited.
void ChannelGrid::commitOpenEditor() {
    if (QWidget* editor = indexWidget(currentIndex()); editor != nullptr && state() == EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ChannelGrid::setDesignedSizes(QSize grid, std::vector<int> columnWidths, int rowHeight) {
    designedSize_ = grid;
    designedColumnWidths_ = std::move(columnWidths);
    designedRowHeight_ = rowHeight;
    // The size hint has changed, so the surrounding layout must ask for it again.
    updateGeometry();
    stretchSections();
}

QSize ChannelGrid::sizeHint() const {
    return designedSize_.isValid() ? designedSize_ : QTableView::sizeHint();
}

// Columns after the first share the extra width in the ratio of their
// designed widths; every row gets the same share of the extra height.
void ChannelGrid::stretchSections() {
    // Until sizes and a model are set, sections keep their default sizes; this also keeps begin()
    // + 1 below within the vector.
    if (designedColumnWidths_.empty() || model() == nullptr) {
        return;
    }
    // Never negative: a grid smaller than designed keeps its designed sizes.
    const int extraWidth = std::max(0, width() - designedSize_.width());
    const int stretched = std::accumulate(designedColumnWidths_.begin() + 1, designedColumnWidths_.end(), 0);
    int given = 0;
    for (std::size_t column = 0; column < designedColumnWidths_.size(); ++column) {
        int share = 0;
        if (column > 0) {
            // The last column takes what rounding down left over. With designed widths 50, 100 and
            // 200 and 100 pixels extra, the second gets 100 * 100 / 300 = 33 and the last 67, so
            // the shares add up to 100.
            share = column + 1 == designedColumnWidths_.size()
                        ? extraWidth - given
                        : extraWidth * designedColumnWidths_[column] / stretched;
            given += share;
        }
        setColumnWidth(static_cast<int>(column), designedColumnWidths_[column] + share);
    }
    const int rows = model()->rowCount();
    const int extraHeight = std::max(0, height() - designedSize_.height());
    for (int row = 0; row < rows; ++row) {
        // Rounded down, with the rest left unused: 50 extra pixels over 20 rows give 2 each and
        // leave 10.
        setRowHeight(row, designedRowHeight_ + extraHeight / std::max(rows, 1));
    }
}

void ChannelGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    stretchSections();
}

bool ChannelGrid::onLastCell() const {
    const QModelIndex current = currentIndex();
    return current.isValid() && current.row() == model()->rowCount() - 1 &&
           current.column() == model()->columnCount() - 1;
}

// On the last cell, Tab skips the table's cell-to-cell step and moves to the next widget; backward
// steps stay with the table.
bool ChannelGrid::focusNextPrevChild(bool next) {
    if (next && onLastCell()) {
        return QWidget::focusNextPrevChild(true);
    }
    return QTableView::focusNextPrevChild(next);
}

void ChannelGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab &&
        ((event->modifiers() & Qt::ControlModifier) || (event->key() == Qt::Key_Tab && onLastCell()))) {
        // Commits first, so the typed value is stored before the focus leaves the grid.
        commitOpenEditor();
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    // Swallowed before the base class sees it, so a refused character does not open an editor on
    // the cell.
    if (!keyAccepted(currentIndex().column(), *event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ChannelGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous); // commits a text editor on the old cell
    // An invalid index, as when no cell is current, is not reported.
    if (current.isValid()) {
        emit currentCellChanged(current.column(), current.row());
    }
}

} // namespace lowband
