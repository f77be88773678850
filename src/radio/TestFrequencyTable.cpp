// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/TestFrequencyTable.h"

#include "radio/FrequencyCellRules.h"
#include "radio/ValueEncodings.h"

#include <algorithm>

namespace lowband {

// Holds the test frequencies as editable texts between reading them from the image and building
// them back into it. Cell access goes through index, which refuses positions outside the table and
// turns one-based column and row into array indices. An empty receive cell marks an unused row:
// show leaves its transmit cell empty, build ignores that cell, and leaveCell clears it when the
// selection leaves it.
std::pair<std::size_t, std::size_t> TestFrequencyTable::index(int column, int row) {
    if ((column != kRx && column != kTx) || row < 1 || row > kRows) {
        throw std::out_of_range("test-frequency cell (" + std::to_string(column) + ", " +
                                std::to_string(row) + ") is outside columns 1..2, rows 1..16");
    }
    return {static_cast<std::size_t>(row - 1), static_cast<std::size_t>(column - 1)};
}

std::string& TestFrequencyTable::at(int column, int row) {
    const auto [r, c] = index(column, row);
    return cells_[r][c];
}

const std::string& TestFrequencyTable::cell(int column, int row) const {
    const auto [r, c] = index(column, row);
    return cells_[r][c];
}

void TestFrequencyTable::setCell(int column, int row, std::string text) {
    at(column, row) = std::move(text);
}

void TestFrequencyTable::show(const RadioImage& image) {
    for (int row = 1; row <= kRows; ++row) {
        const auto block = image.block(testChannelBlock(row));
        const std::string rx = bcdToCellText(std::span<const std::uint8_t, 4>(block.data(), 4));
        at(kRx, row) = rx;
        // Transmit bytes are dropped when the receive half is FF FF FF FF, even if they hold a
        // frequency.
        at(kTx, row) = rx.empty() ? "" : bcdToCellText(std::span<const std::uint8_t, 4>(block.data() + 4, 4));
    }
}

void TestFrequencyTable::build(RadioImage& image) const {
    // All changes go into a copy that replaces the image only after the last row has encoded, so a
    // throw halfway leaves the caller's image whole.
    RadioImage built = image;
    for (int block = RadioImage::kTestChannelFirstBlock; block <= RadioImage::kTestChannelSpareBlock;
         ++block) {
        const auto bytes = built.block(block);
        // Blocks 34 and 35 give row 1, block 64 gives row 16, and the spare block 66 gives row 17,
        // which has no cells. The test of row against kRows below must therefore come before the
        // call to cell.
        const int row = (block - RadioImage::kTestChannelFirstBlock) / 2 + 1;
        if (block % 2 == 1) {
            std::fill(bytes.begin(), bytes.end(), 0x00);
        } else if (row > kRows || cell(kRx, row).empty()) {
            std::fill(bytes.begin(), bytes.end(), 0xFF);
        } else {
            try {
                const FrequencyBcd rx = frequencyToBcd(cell(kRx, row));
                // A row with only a receive frequency is valid; its transmit half is stored as FF
                // FF FF FF.
                const FrequencyBcd tx =
                    cell(kTx, row).empty() ? kNoFrequency : frequencyToBcd(cell(kTx, row));
                std::copy(rx.begin(), rx.end(), bytes.begin());
                std::copy(tx.begin(), tx.end(), bytes.begin() + 4);
            } catch (const EncodingError& error) {
                // Wraps the encoder's message so that the user also learns which row is at fault.
                throw EncodingError(
                    TextMessage::of("TestChannelError", std::to_string(row), error.message()));
            }
        }
    }
    image = built;
}

bool TestFrequencyTable::acceptsKey(char key) {
    // Shares the key rule of the channel table's receive column, so a change there applies to this
    // table too.
    return ChannelTableEditor::acceptsKey(ChannelTable::kRx, key);
}

CellPosition TestFrequencyTable::enterTarget(CellPosition from) {
    if (from.column == kRx) {
        return {kTx, from.row};
    }
    return {kRx, from.row < kRows ? from.row + 1 : kRows};
}

CellLeaveResult TestFrequencyTable::leaveCell(int column, int row, std::string_view bandText,
                                              const std::string& bandLowEdgeText) {
    std::string& text = at(column, row);
    if (text.empty()) {
        return {};
    }
    std::string& receive = at(kRx, row);
    // A transmit frequency cannot stand without a receive one; it is removed without an error.
    if (column == kTx && receive.empty()) {
        text.clear();
        return {};
    }
    CellLeaveResult result;
    try {
        // The band test reads the text as typed, so it has to run before the next line replaces
        // that text.
        const bool inBand = inBandRangeKeepingLowEdge(text, bandText);
        // The last argument depends on the column: the band's lower edge for receive, the row's
        // own receive text for transmit. If the check throws, the assignment does not happen and
        // the typed text stays in the cell.
        text = checkFrequencyCell(text, inBand, column == kRx ? bandLowEdgeText : receive);
        // Copies the checked receive text, not the typed one, and leaves a transmit frequency that
        // is already there alone.
        if (column == kRx && at(kTx, row).empty()) {
            at(kTx, row) = text;
        }
        result.outOfBand = !inBand;
    } catch (const EncodingError& error) {
        result.error = TextMessage::of("TestCellError", std::to_string(row),
                                       TextMessage::of(column == kRx ? "CellRxFrequency" : "CellTxFrequency"),
                                       error.message());
    }
    return result;
}

} // namespace lowband
