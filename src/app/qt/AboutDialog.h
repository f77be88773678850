// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace lowband {

// The small about box: the product line and OK. Its texts are fixed.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    static constexpr const char* kProductLine = "Lowband 0.1 - programming tool for LB47V low-VHF FM radios";

private:
    QLabel* productLabel_;
    QFrame* glyphFrame_;
    QLabel* glyph_;
    QPushButton* okButton_;
};

} // namespace lowband
