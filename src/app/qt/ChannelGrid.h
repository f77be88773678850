#pragma once

#include <QTableView>

class QKeyEvent;

namespace lowband {

// The channel table's view. It filters the keys of the frequency
// columns, turns Enter into a move request and reports every move of the
// current cell after a text editor on the old cell has been committed.
class ChannelGrid : public QTableView {
    Q_OBJECT
public:
    explicit ChannelGrid(QWidget* parent = nullptr);

    static bool isFrequencyColumn(int column);
    // StrGridKeyPress's filter: false for a character the column refuses.
    static bool keyAccepted(int column, const QKeyEvent& key);

    // Commits and closes a text editor open on the current cell, if any.
    void commitOpenEditor();

    // A cell's rectangle in the grid's client (viewport) coordinates.
    QRect cellRect(int column, int row) const;

signals:
    void enterPressed();
    void currentCellChanged(int column, int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

} // namespace lowband
