// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace lowband {

// The in-place editor of a frequency cell. Its keys go through `keyFilter`
// first (true: the key was taken); the open editor can be committed at once.
class FrequencyCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<bool(QKeyEvent*)> keyFilter;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // Commits and closes the editor that is open, if any.
    void commitOpenEditor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    mutable QWidget* openEditor_ = nullptr;
};

} // namespace lowband
