/*
 * Turns clicks on two stacked arrow buttons and the Up and Down keys into one signal with +1 or
 * -1; it keeps no value.
 */
#include "testmode/qt/UpDownButtons.h"

#include <QKeyEvent>
#include <QToolButton>

namespace lowband {

UpDownButtons::UpDownButtons(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    setFocusPolicy(Qt::StrongFocus);
    up_->setObjectName("UpDownUp");
    down_->setObjectName("UpDownDown");
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        // The arrows take no focus, so key presses go to this widget's own keyPressEvent.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
    }
    connect(up_, &QToolButton::clicked, this, [this] { emit changing(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit changing(-1); });
}

void UpDownButtons::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        emit changing(+1);
    } else if (event->key() == Qt::Key_Down) {
        emit changing(-1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void UpDownButtons::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower arrow gets the odd pixel: a height of 43 gives 21 above and 22 below.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace lowband
