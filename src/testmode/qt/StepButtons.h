// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/LanguageTexts.h"

#include <QWidget>

class QToolButton;

namespace lowband {

// A vertical pair of arrow buttons with no field of their own: they ask for a
// step before anything moves, and the value lives with whoever steps it. With
// the focus, the Up and Down keys step as the arrows do.
class StepButtons : public QWidget {
    Q_OBJECT
public:
    explicit StepButtons(QWidget* parent = nullptr);

    // What a screen reader says of the pair and of each arrow, in the texts in force.
    void applyTexts(const LanguageTexts& texts);

signals:
    // +1 for the up arrow, -1 for the down arrow.
    void stepRequested(int direction);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* upButton_;
    QToolButton* downButton_;
};

} // namespace lowband
