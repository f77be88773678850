// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/TableClipboard.h"
#include "radio/ChannelScreen.h"

#include <string>

namespace lowband {

// What the document commands need of the main window beyond the channel
// screen: showing the document again after it changed under the widgets, the
// cells the user has selected, and the port a read came from.
class DocumentView : public ChannelScreen {
public:
    // The widgets show the screen model again; the cell being edited takes up
    // its text anew.
    virtual void showDocument() = 0;
    // The selected cells of the channel table (the current cell when nothing
    // more is selected).
    virtual CellRange selectedCells() const = 0;
};

} // namespace lowband
