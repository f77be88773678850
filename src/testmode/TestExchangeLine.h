// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/StepScheduler.h"
#include "testmode/AlignmentValues.h"

#include <cstdint>
#include <vector>

namespace lowband {

// What the alignment exchanges use of the test-mode link.
class TestExchangeLine {
public:
    virtual ~TestExchangeLine() = default;

    // The send-and-wait convention: clear the wait counter and the reply flag,
    // set the receive threshold, queue the frame, move to nextState, step on.
    virtual void sendAndWait(const std::vector<std::uint8_t>& frame, int receiveThreshold, int nextState) = 0;
    // The exchange has ended: the link is idle, nothing more is posted.
    virtual void endExchange() = 0;
    virtual int linkState() const = 0;
    virtual AlignmentValues& alignmentValues() = 0;
    virtual StepScheduler& scheduler() = 0;
};

} // namespace lowband
