// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/ChannelTableEditor.h"
#include "radio/RadioImage.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace lowband {

// The test-frequency table as texts: rows 1..16 (test channels), column 1
// receive, column 2 transmit. Shown from blocks 34..64, built into 34..66.
class TestFrequencyTable {
public:
    static constexpr int kRows = 16;
    static constexpr int kRx = 1, kTx = 2;

    const std::string& cell(int column, int row) const;
    void setCell(int column, int row, std::string text);

    // Every row from its even block; FF FF FF FF receive leaves the row empty.
    void show(const RadioImage& image);

    // OK: odd blocks 35..65 zero, even blocks 34..64 from the rows (empty
    // receive: FF), block 66 FF. A text with no image form throws
    // EncodingError naming the row, and the image is left unchanged.
    void build(RadioImage& image) const;

    // Keys of the frequency cells: "0".."9", ".", Backspace and Enter.
    static bool acceptsKey(char key);

    // Enter: column 1 moves to column 2; column 2 to column 1 of the next row
    // (of the same row in row 16).
    static CellPosition enterTarget(CellPosition from);

    // The cell check when the selection leaves (column, row). The band test
    // reads bandText and leaves bandLowEdgeText alone; the replacement of a
    // receive value below 10 or above 100 is bandLowEdgeText.
    CellLeaveResult leaveCell(int column, int row, std::string_view bandText,
                              const std::string& bandLowEdgeText);

private:
    static std::pair<std::size_t, std::size_t> index(int column, int row);
    std::string& at(int column, int row);

    std::array<std::array<std::string, 2>, kRows> cells_;
};

} // namespace lowband
