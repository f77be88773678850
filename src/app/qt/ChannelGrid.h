// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

#include <vector>

class QKeyEvent;

namespace lowband {

// The channel table's view. It filters the keys of the frequency
// columns, turns Enter into a move request and reports every move of the
// current cell after a text editor on the old cell has been committed.
// Ctrl+Tab, and Tab on the last cell, leave it for the next control. At its
// designed size its sections have their designed sizes; a larger grid shares
// the extra room among its columns and rows.
class ChannelGrid : public QTableView {
    Q_OBJECT
public:
    explicit ChannelGrid(QWidget* parent = nullptr);

    static bool isFrequencyColumn(int column);
    // The table's key filter: false for a character the column refuses.
    static bool keyAccepted(int column, const QKeyEvent& key);

    // Commits and closes a text editor open on the current cell, if any.
    void commitOpenEditor();

    // A cell's rectangle in the grid's client (viewport) coordinates.
    QRect cellRect(int column, int row) const;

    // The grid's size and its sections' sizes as designed; the first column
    // (the channel numbers) keeps its width.
    void setDesignedSizes(QSize grid, std::vector<int> columnWidths, int rowHeight);
    // The designed size, which the window's layout starts from.
    QSize sizeHint() const override;

signals:
    void enterPressed();
    void currentCellChanged(int column, int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool onLastCell() const;
    void stretchSections();

    QSize designedSize_;
    std::vector<int> designedColumnWidths_;
    int designedRowHeight_ = 0;
};

} // namespace lowband
