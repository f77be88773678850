// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/StepScheduler.h"

#include <QObject>

namespace lowband {

// Steps on the GUI thread's event loop: posted calls and precise single-shot
// timers. Tasks still pending when the scheduler goes are dropped.
class QtStepScheduler : public StepScheduler {
public:
    void post(std::function<void()> task) override;
    void postAfter(int milliseconds, std::function<void()> task) override;

private:
    QObject context_;
};

} // namespace lowband
