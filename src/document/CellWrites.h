// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/ScreenModel.h"
#include "settings/TextMessage.h"

#include <span>
#include <string>
#include <vector>

namespace lowband {

// One cell given a new text from outside the grid's own editing: a paste, a
// Delete, a redo.
struct CellWrite {
    int column = 1;
    int row = 1;
    std::string text;

    bool operator==(const CellWrite&) const = default;
};

// A cell the rules did not take; it kept the text it had.
struct RefusedCell {
    int column = 1;
    int row = 1;
    std::string text;
    TextMessage reason;

    bool operator==(const RefusedCell&) const = default;
};

struct CellWriteReport {
    int written = 0;
    // Frequencies outside the band: kept as written (the radio can hold them),
    // or replaced by the band's lowest one (it cannot).
    bool outOfBandKept = false;
    bool outOfBandReplaced = false;
    std::vector<RefusedCell> refused;
};

// Writes each cell in turn as if the user had typed its text and left the
// cell, through ChannelTableEditor: snapping, band test and replacement, row
// completion. On top of typing, a text that the cell's list does not hold (a
// tone that is none of the choices, an option other than YES or NO, any case),
// a frequency that is no number, and a text for a row without a receive
// frequency are refused: the row keeps what it had. An empty text clears the
// cell as emptying it would; an emptied tone of a programmed channel is OFF, an emptied option NO.
// Row 0 and column 0 are not the user's to write: writes there are refused too.
CellWriteReport applyCellWrites(ScreenModel& screen, std::string& bandLowEdgeText,
                                std::span<const CellWrite> writes);

} // namespace lowband
