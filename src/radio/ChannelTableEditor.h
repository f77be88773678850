// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"
#include "settings/TextMessage.h"

#include <optional>
#include <string>
#include <string_view>

namespace lowband {

struct CellPosition {
    int column = 1;
    int row = 1;

    bool operator==(const CellPosition&) const = default;
};

// What leaving a cell did, for the window to show.
struct CellLeaveResult {
    bool outOfBand = false; // show the out-of-band notice ("OverFrenq") (plain box, application title)
    TextMessage error;      // not empty: the text is no number; the cell keeps its text

    bool operator==(const CellLeaveResult&) const = default;
};

// The editing rules of the channel table on a ScreenModel. The window keeps the
// model's cells in step with its grid and calls these as the user moves:
// enterCell when a cell becomes current, leaveCell when the selection leaves it
// (before it moves; the selection always moves). bandLowEdgeText is the
// caller's BandLowEdgeText, shared with the test-frequency table.
class ChannelTableEditor {
public:
    ChannelTableEditor(ScreenModel& screen, std::string& bandLowEdgeText);

    // Keys a cell of `column` lets through: in columns 1 and 2 only Backspace
    // (8), Enter (13), "." and "0".."9"; every key elsewhere.
    static bool acceptsKey(int column, char key);
    static constexpr char kBackspace = 8;
    static constexpr char kEnter = 13;

    // The tone and option columns, edited by a list of choices.
    static bool isListColumn(int column);
    // The choice of a list column that a typed text stands for: the choice in
    // any case ("d754i"), a tone by its number ("67" is 67.0), YES or NO by
    // their first letters ("y"). An empty text stands for itself; none when
    // the text is no choice.
    static std::optional<std::string> listChoice(int column, std::string_view typed);
    // What a list column of a programmed channel holds when it has no choice:
    // OFF for the tones, NO for the options.
    static std::string_view emptyChoice(int column);
    // The cell error that refuses a typed text that is no choice of its list.
    static TextMessage notAChoice(int column, int row, std::string_view typed);

    // The cell becomes current; its text is remembered, so that a typed tone
    // that is none of the 206 choices can be put back when it is left.
    void enterCell(int column, int row);
    CellPosition current() const { return current_; }

    // The checks and completions of the cell being left (a new cell selected):
    // receive and transmit band test, snapping and out-of-band replacement, row
    // completion, emptying cells of an empty row, tone put back.
    CellLeaveResult leaveCell(int column, int row);

    // A move of the selection: leaves the current cell, then enters the target.
    CellLeaveResult select(int column, int row);

    // Enter in the current cell: empties it in columns 3..6 of an empty row,
    // then moves on (columns 1..5: the next column; column 6: column 1 of the
    // next row, of the same row in row 16) through select.
    CellLeaveResult pressEnter();
    static CellPosition enterTarget(CellPosition from);

    // A write or save starts: the current cell is checked as if the selection
    // had left it, and stays current.
    CellLeaveResult commitCurrentCell();

    // Brings every programmed row to the complete form buildImage expects, as
    // leaving its receive cell does. Stops at the first error (result.error
    // names the channel). Rows already complete are left as they are.
    CellLeaveResult completeRows();

    // Empties columns 1..6 of a row.
    void clearRow(int row);

    // The user picked band item newIndex; `confirmed` is the answer to
    // ChangeTypeFrenqSure. Yes: table emptied, default settings, band in force
    // = newIndex, clearImage(image, newIndex). Otherwise the band in force is
    // selected again and nothing else changes.
    void changeBand(int newIndex, bool confirmed, RadioImage& image);

private:
    CellLeaveResult leaveReceiveCell(int row);
    CellLeaveResult leaveTransmitCell(int row);

    ScreenModel& screen_;
    std::string& bandLowEdgeText_;
    CellPosition current_;
    std::string enteredText_;
};

} // namespace lowband
