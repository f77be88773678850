// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace lowband::testing {

// Runs the event loop until `done` holds or the time is up; true when it held.
// Unlike QTest::qWaitFor it never sleeps between passes, so the exchanges run
// at the pace they have in the program.
inline bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > timeoutMs) {
            loop.quit();
        }
    });
    check.start(2);
    if (!done()) {
        loop.exec();
    }
    return done();
}

} // namespace lowband::testing
