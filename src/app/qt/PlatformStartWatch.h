// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace lowband {

// Watches the start of QApplication. Qt aborts the program when it reaches no
// window system; under this watch the program says instead, in one line on
// standard error, that there is no display to show the window on (with the
// platform plugin's first warning as the cause), and exits with 1. Qt's messages are held back
// while the watch lives and printed as Qt prints them when it ends.
class PlatformStartWatch {
public:
    PlatformStartWatch();
    ~PlatformStartWatch();
    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

private:
    QtMessageHandler previous_;
};

} // namespace lowband
