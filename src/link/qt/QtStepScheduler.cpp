// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt/QtStepScheduler.h"

#include <QMetaObject>
#include <QTimer>

namespace lowband {

// Both calls return before the task runs, and naming context_ as receiver ties the task to that
// object's thread and lifetime.
void QtStepScheduler::post(std::function<void()> task) {
    QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}

void QtStepScheduler::postAfter(int milliseconds, std::function<void()> task) {
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &context_, std::move(task));
}

} // namespace lowband
