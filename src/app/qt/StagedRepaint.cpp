// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/StagedRepaint.h"

namespace lowband {

StagedRepaint::StagedRepaint(QObject* parent) : QObject(parent) {
    // A timer rather than a posted call: the paint a widget's release asks for
    // is itself posted, and comes before the timer's next turn.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &StagedRepaint::letGoNext);
}

void StagedRepaint::hold(const std::vector<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
        if (widget->updatesEnabled()) {
            widget->setUpdatesEnabled(false);
            held_.emplace_back(widget);
        }
    }
    // The first turn is timed from the next pass, after the paint this pass asks for.
    QMetaObject::invokeMethod(
        this, [this] {
            if (!held_.empty()) {
                timer_.start();
            }
        },
        Qt::QueuedConnection);
}

void StagedRepaint::letGo() {
    while (!held_.empty()) {
        letGoNext();
    }
}

void StagedRepaint::letGoNext() {
    if (!held_.empty()) {
        const QPointer<QWidget> next = held_.front();
        held_.erase(held_.begin());
        if (next) {
            next->setUpdatesEnabled(true);
        }
    }
    if (held_.empty()) {
        timer_.stop();
    }
}

} // namespace lowband
