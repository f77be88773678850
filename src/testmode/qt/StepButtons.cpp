// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/qt/StepButtons.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace lowband {

// The pair takes the focus as one widget and the arrows take none, so there is a single Tab stop
// and the Up and Down keys arrive in keyPressEvent.
StepButtons::StepButtons(QWidget* parent)
    : QWidget(parent), upButton_(new QToolButton(this)), downButton_(new QToolButton(this)) {
    setFocusPolicy(Qt::StrongFocus);
    upButton_->setObjectName("stepUpButton");
    downButton_->setObjectName("stepDownButton");
    upButton_->setArrowType(Qt::UpArrow);
    downButton_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {upButton_, downButton_}) {
        button->setFocusPolicy(Qt::NoFocus);
        // A held arrow emits clicked again and again, and each of these asks for one more step.
        button->setAutoRepeat(true);
    }
    // The arrows share the height, one above the other.
    auto* pair = new QVBoxLayout(this);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(0);
    for (QToolButton* button : {upButton_, downButton_}) {
        // A tool button keeps a fixed size by default; Expanding lets the two fill the widget.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        pair->addWidget(button);
    }
    connect(upButton_, &QToolButton::clicked, this, [this] { emit stepRequested(+1); });
    connect(downButton_, &QToolButton::clicked, this, [this] { emit stepRequested(-1); });
}

// The constructor does not call this, so the owner has to, and again after a change of language.
void StepButtons::applyTexts(const LanguageTexts& texts) {
    setAccessibleName(QString::fromStdString(texts.text("AccStepButtons")));
    setAccessibleDescription(QString::fromStdString(texts.text("AccStepButtonsHelp")));
    upButton_->setAccessibleName(QString::fromStdString(texts.text("AccStepUp")));
    downButton_->setAccessibleName(QString::fromStdString(texts.text("AccStepDown")));
}

void StepButtons::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        emit stepRequested(+1);
    } else if (event->key() == Qt::Key_Down) {
        emit stepRequested(-1);
    } else {
        // The base class ignores the key, which lets it travel on to the parent, as Escape must to
        // reach a dialog.
        QWidget::keyPressEvent(event);
    }
}

} // namespace lowband
