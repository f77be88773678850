// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace lowband {

// Widgets whose new look is painted one at a time, each in a pass of the event
// loop of its own: a change that touches the whole window, as the lock of an
// exchange greying every control, would otherwise hold the loop for one paint
// of the whole window while the radio waits on its first reply.
class StagedRepaint : public QObject {
public:
    explicit StagedRepaint(QObject* parent);

    // The widgets' updates are held from now; they are painted again in the
    // order given, one a pass, starting in a pass after this one.
    void hold(const std::vector<QWidget*>& widgets);
    // Every widget still held is painted with the next paint of the window.
    void letGo();

private:
    void letGoNext();

    QTimer timer_;
    std::vector<QPointer<QWidget>> held_; // the next one to paint first
};

} // namespace lowband
