// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/SplashScreen.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace lowband {

// Builds the strip and starts its timer; from then on advance() changes the row on each timeout
// until it closes the dialog.
SplashScreen::SplashScreen(const LanguageTexts& texts, QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::SplashScreen) {
    setObjectName("splashScreen");
    setFixedSize(400, 43);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(105, 3, 105));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // A rectangle with elliptic corners of 20 x 20 pixels.
    QBitmap mask(size());
    // Pixels of color0 are cut out of the window and those of color1 stay, so the mask starts
    // empty and only the rounded rectangle is drawn into it.
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(rect(), 10, 10);
    // Painting has to end before the bitmap is used as the mask.
    painter.end();
    setMask(mask);

    loadingLabel_ = new QLabel(QString::fromStdString(texts.text("SplashLoading")), this);
    loadingLabel_->setObjectName("loadingLabel");
    QFont small("Liberation Sans");
    small.setPixelSize(11); // 8 pt at 96 dpi
    loadingLabel_->setFont(small);
    loadingLabel_->move(16, 8);
    loadingLabel_->adjustSize();

    progressRow_ = new QLabel(QString(SplashRow::kStartLength, QLatin1Char('=')), this);
    progressRow_->setObjectName("progressRow");
    QFont row("Arial");
    row.setPixelSize(16); // 12 pt at 96 dpi
    progressRow_->setFont(row);
    progressRow_->setGeometry(14, 20, 399, 20);

    timer_ = new QTimer(this);
    timer_->setObjectName("timer");
    timer_->setInterval(40);
    connect(timer_, &QTimer::timeout, this, &SplashScreen::advance);
    timer_->start();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out panels and task bars, so the strip is centred in what the
        // user sees free.
        move(screen->availableGeometry().center() - rect().center());
    }
}

void SplashScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The row starts again from the text the label holds when the splash is shown, so that row_
    // and the label agree.
    row_ = SplashRow(progressRow_->text().toStdString());
}

void SplashScreen::advance() {
    // tick() gives the next text of the row, or nothing once the row is done. The timer is stopped
    // before accept(), so that no further tick reaches a closed dialog.
    if (auto text = row_.tick()) {
        progressRow_->setText(QString::fromStdString(*text));
    } else {
        timer_->stop();
        accept();
    }
}

} // namespace lowband
