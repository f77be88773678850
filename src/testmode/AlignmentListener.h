// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace lowband {

// How the alignment exchanges report to the test dialog (or the terminal).
// Every call comes from the event loop once the exchange's last reply is in.
class AlignmentListener {
public:
    virtual ~AlignmentListener() = default;

    // Set is done: log MsgoperatingSuccess, enable fine adjusting.
    virtual void setDone() = 0;
    // Fine adjust is done: the choosing mode, log Turning.
    virtual void choosingOpened() = 0;
    // Choose is done: item's value w (0..255, as shown) is in the radio;
    // the adjusting mode, the item's indicator, the value display, log the item.
    virtual void valueShown(int item, int value) = 0;
    // The radio took a step: the value display, log the value.
    virtual void stepAnswered(int value) = 0;
    // Finish is done; radioByte went into the item's AlignmentValues byte:
    // the after-finish mode, log Turning.
    virtual void finished(int item, std::uint8_t radioByte) = 0;
};

} // namespace lowband
