// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SplashRow.h"
#include "settings/LanguageTexts.h"

#include <QDialog>

class QLabel;
class QTimer;

namespace lowband {

// The start-up splash: a borderless purple strip with rounded corners whose
// row of "=" fills with ">" every 40 ms; it closes itself after the row is full.
// It shows before the window has loaded its language file, so it speaks with
// the texts that language was shipped with.
class SplashScreen : public QDialog {
    Q_OBJECT
public:
    explicit SplashScreen(const LanguageTexts& texts, QWidget* parent = nullptr);

    // One tick of the timer: the row moves on, or the splash closes when it is full.
    void advance();
    QTimer& timer() { return *timer_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* progressRow_;
    QLabel* loadingLabel_;
    QTimer* timer_;
    SplashRow row_;
};

} // namespace lowband
