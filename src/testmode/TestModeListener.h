// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ExchangeListener.h"

namespace lowband {

// How the test-mode link reports to the window side (or the terminal). Each call
// comes from the event loop; testModeFailed may show a modal box.
class TestModeListener {
public:
    virtual ~TestModeListener() = default;

    // The radio is in test mode: put the dialog in its ready mode and show it.
    // Returns at once; the dialog's closing is reported back with dialogClosed.
    virtual void testModeEntered() = 0;
    // A step found no reply in time (or the line failed): show the failure's box
    // and put the dialog in its failure mode. The leaving of test mode follows.
    virtual void testModeFailed(const ExchangeFailure& failure) = 0;
    // Test mode is over and the port closed: release the tool bar, close the dialog.
    virtual void testModeLeft() = 0;
};

} // namespace lowband
