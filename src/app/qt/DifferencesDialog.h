// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ImageDifferences.h"
#include "settings/LanguageTexts.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTableWidget;

namespace lowband {

// What Verify found: one row per field, the screen's value beside the radio's,
// scrollable and copyable (selected rows, or all, as tab-separated text), never
// larger than the screen.
class DifferencesDialog : public QDialog {
    Q_OBJECT
public:
    DifferencesDialog(const LanguageTexts& texts, QWidget* parent = nullptr);

    // Fills the table; `summary` says how many places differ.
    void showRows(const std::string& summary, const std::vector<DifferenceRow>& rows);
    // The rows selected (all when none is) as a spreadsheet takes them.
    QString copiedText() const;

private:
    void copy() const;

    const LanguageTexts& texts_;
    QLabel* summary_;
    QTableWidget* table_;
};

} // namespace lowband
