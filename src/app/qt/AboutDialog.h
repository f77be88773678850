// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/AppLocations.h"
#include "settings/LanguageTexts.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;

namespace lowband {

// About Lowband: the version, the licence, and the folders the program keeps
// its settings and backups in, which a user looks for when moving machines.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const LanguageTexts& texts, AppLocations locations, QWidget* parent = nullptr);

    // The texts in the language in force.
    void applyTexts();

private:
    const LanguageTexts& texts_;
    AppLocations locations_;
    QLabel* productLabel_;
    QLabel* detailsLabel_;
    QDialogButtonBox* buttons_;
};

} // namespace lowband
