/*
 * Shows a borderless start-up strip whose row of characters is moved on by a timer. The
 * constructor builds the labels and starts the timer, showEvent sets row_ from the label's text,
 * and each timeout asks row_ for the next text. When there is none, the timer stops and the dialog
 * accepts itself.
 */
#include "app/qt/TFLogin.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace lowband {

TFLogin::TFLogin(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::SplashScreen) {
    setObjectName("FLogin");
    setFixedSize(400, 43);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(105, 3, 105));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // A rectangle with elliptic corners of 20 x 20 pixels.
    QBitmap mask(size());
    // Pixels of color0 are cut out of the window and those of color1 stay, so only the rounded
    // rectangle drawn below remains visible.
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(rect(), 10, 10);
    // Painting has to end before the bitmap is used as the mask.
    painter.end();
    setMask(mask);

    Label2 = new QLabel("Loading...", this);
    Label2->setObjectName("Label2");
    QFont small("Liberation Sans");
    small.setPixelSize(11); // MS Sans Serif 8 pt
    Label2->setFont(small);
    Label2->move(16, 8);
    Label2->adjustSize();

    Label1 = new QLabel(QString(SplashRow::kStartLength, QLatin1Char('=')), this);
    Label1->setObjectName("Label1");
    QFont row("Arial");
    row.setPixelSize(16); // Arial 12 pt
    Label1->setFont(row);
    Label1->setGeometry(14, 20, 399, 20);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(40);
    connect(Timer1, &QTimer::timeout, this, &TFLogin::Timer1Timer);
    Timer1->start();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TFLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Takes the label's text as the starting point, so that row_ and the label agree when the
    // strip appears.
    row_ = SplashRow(Label1->text().toStdString());
}

void TFLogin::Timer1Timer() {
    if (auto text = row_.tick()) {
        Label1->setText(QString::fromStdString(*text));
    } else {
        // Stopped before accept(), so that no further timeout reaches the closed dialog.
        Timer1->stop();
        accept();
    }
}

} // namespace lowband
