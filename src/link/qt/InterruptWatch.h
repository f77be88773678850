// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace lowband {

// Ctrl-C (SIGINT) while it lives: the signal handler only writes a byte to a
// pipe, and the event loop runs onInterrupt. The previous handler comes back
// when it goes.
class InterruptWatch : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch() override;
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    void readPipe();

    std::function<void()> onInterrupt_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace lowband
