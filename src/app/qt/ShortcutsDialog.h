// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QMenuBar;
class QPushButton;
class QTableWidget;

namespace lowband {

// Keyboard shortcuts: every menu command that has one, under its menu, as the
// menus name them in the language in force. Read from the menus each time it
// opens, so that it never lists a key the window does not have.
class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsDialog(const QMenuBar& menus, QWidget* parent = nullptr);

    // Fills the table from the menus; `title`, `commandHeader` and `keyHeader` in the language in force.
    void showShortcuts(const QString& title, const QString& commandHeader, const QString& keyHeader,
                       const QString& closeText);

private:
    const QMenuBar& menus_;
    QTableWidget* table_;
    QPushButton* closeButton_;
};

} // namespace lowband
