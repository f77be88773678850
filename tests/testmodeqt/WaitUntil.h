#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace lowband::testing {

// Runs the event loop until the condition holds or timeoutMs have passed; true
// when it holds. Unlike QTest::qWaitFor it never sleeps between looks, so an
// exchange steps at the pace it has in the program.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    if (condition()) {
        return true;
    }
    QEventLoop loop;
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return condition();
}

} // namespace lowband::testing
