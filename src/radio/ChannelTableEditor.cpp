// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ChannelTableEditor.h"

#include "radio/FrequencyCellRules.h"
#include "radio/ToneChoices.h"
#include "radio/ValueEncodings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace lowband {
namespace {

// Applies the editing rules of the channel table to the screen model while cells are entered, left
// or committed. A move leaves the current cell first and then enters the target; leaving follows
// the receive, transmit or tone rules by column and reports an error or an out-of-band value in a
// CellLeaveResult. The receive cell governs its row: while it is empty the row counts as
// unprogrammed, and leaving one of the row's other channel cells empties that cell. The text
// remembered on entering belongs to the current cell alone, so it is read again whenever that cell
// may have been rewritten.
constexpr int kLastRow = ChannelTable::kRows - 1;

bool isFrequencyColumn(int column) {
    return column == ChannelTable::kRx || column == ChannelTable::kTx;
}

TextMessage cellError(int row, const char* cellNameKey, const EncodingError& error) {
    return TextMessage::of("CellError", std::to_string(row), TextMessage::of(cellNameKey), error.message());
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    // The lambda takes unsigned char because std::toupper is undefined for negative char values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// A text of digits and at most one point, as a number.
std::optional<double> plainNumber(std::string_view text) {
    // all_of is true for an empty range, so emptiness is tested separately. The character test
    // also keeps out signs and exponents such as "1e2", which from_chars would accept.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); })) {
        return std::nullopt;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "6.7.1" passes the character test, but from_chars stops at the second point; the end check
    // refuses such a partly read text.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// The tone choice whose number is `number` (the CTCSS tones).
std::optional<std::string> toneByNumber(double number) {
    // Choices that are not plain numbers, such as D754I, are passed over. Comparing values instead
    // of texts lets "67" find "67.0".
    for (const std::string& tone : toneChoices()) {
        if (const std::optional<double> value = plainNumber(tone);
            value && std::abs(*value - number) < 1e-9) {
            return tone;
        }
    }
    return std::nullopt;
}

// Keeps the first error and lets an out-of-band flag from either side stand, so one result can
// speak for several cells.
void merge(CellLeaveResult& into, const CellLeaveResult& from) {
    into.outOfBand = into.outOfBand || from.outOfBand;
    if (into.error.empty()) {
        into.error = from.error;
    }
}

} // namespace

ChannelTableEditor::ChannelTableEditor(ScreenModel& screen, std::string& bandLowEdgeText)
    : screen_(screen), bandLowEdgeText_(bandLowEdgeText) {
    // Enters the default position, column 1 of row 1, so that the remembered text belongs to a
    // real cell from the start.
    enterCell(current_.column, current_.row);
}

bool ChannelTableEditor::isListColumn(int column) {
    return column >= ChannelTable::kRxTone && column <= ChannelTable::kShift;
}

std::optional<std::string> ChannelTableEditor::listChoice(int column, std::string_view typed) {
    const std::string upper = upperCase(typed);
    // An empty text is a prefix of every option, so without this return it would turn into YES
    // below.
    if (upper.empty()) {
        return upper;
    }
    if (column == ChannelTable::kRxTone || column == ChannelTable::kTxTone) {
        if (isToneChoice(upper)) {
            return upper;
        }
        const std::optional<double> number = plainNumber(upper);
        return number ? toneByNumber(*number) : std::nullopt;
    }
    if (column == ChannelTable::kBusy || column == ChannelTable::kShift) {
        for (std::string_view option : {kYes, kNo}) {
            // Any prefix counts: "y", "ye" and "yes" all give YES, while "yesx" gives none.
            if (option.starts_with(upper)) {
                return std::string(option);
            }
        }
    }
    return std::nullopt;
}

std::string_view ChannelTableEditor::emptyChoice(int column) {
    return column == ChannelTable::kRxTone || column == ChannelTable::kTxTone ? kToneOff : kNo;
}

TextMessage ChannelTableEditor::notAChoice(int column, int row, std::string_view typed) {
    const bool tone = column == ChannelTable::kRxTone || column == ChannelTable::kTxTone;
    const char* cellName = column == ChannelTable::kRxTone   ? "CellRxTone"
                           : column == ChannelTable::kTxTone ? "CellTxTone"
                           : column == ChannelTable::kBusy   ? "CellBusy"
                                                             : "CellShift";
    return TextMessage::of("CellError", std::to_string(row), TextMessage::of(cellName),
                           TextMessage::of(tone ? "NotATone" : "NotAnOption", std::string(typed)));
}

bool ChannelTableEditor::acceptsKey(int column, char key) {
    if (!isFrequencyColumn(column)) {
        return true;
    }
    return key == kBackspace || key == kEnter || key == '.' || (key >= '0' && key <= '9');
}

void ChannelTableEditor::enterCell(int column, int row) {
    // The cell is read first, so a position outside the table is refused before current_ changes.
    enteredText_ = screen_.table.cell(column, row);
    current_ = {column, row};
}

CellLeaveResult ChannelTableEditor::leaveCell(int column, int row) {
    ChannelTable& table = screen_.table;
    if (column == ChannelTable::kRx) {
        return leaveReceiveCell(row);
    }
    if (column == ChannelTable::kTx) {
        return leaveTransmitCell(row);
    }
    // Column 0 has no editing rule. Returning here also keeps the emptying below from wiping its
    // text in an unprogrammed row.
    if (column == 0) {
        return {};
    }
    // A row without a receive frequency may hold no tones or options. Otherwise a bad tone is put
    // back only when this is the current cell, because enteredText_ holds the text of no other
    // cell.
    if (table.cell(ChannelTable::kRx, row).empty()) {
        table.setCell(column, row, "");
    } else if ((column == ChannelTable::kRxTone || column == ChannelTable::kTxTone) &&
               !isToneChoice(table.cell(column, row)) && current_ == CellPosition{column, row}) {
        // A typed text that is no tone choice has no encoding: the cell gets back what it held.
        table.setCell(column, row, enteredText_);
    }
    return {};
}

// Emptying the receive cell empties the whole channel. Otherwise the frequency is checked first
// and the rest of the row is completed only if that succeeds.
CellLeaveResult ChannelTableEditor::leaveReceiveCell(int row) {
    ChannelTable& table = screen_.table;
    const std::string text = table.cell(ChannelTable::kRx, row);
    if (text.empty()) {
        clearRow(row);
        return {};
    }
    CellLeaveResult result;
    try {
        const bool inBand = inBandRange(text, screen_.bandText, bandLowEdgeText_);
        const std::string checked = checkFrequencyCell(text, inBand, bandLowEdgeText_);
        table.setCell(ChannelTable::kRx, row, checked);
        // Only an empty transmit cell is filled. It follows the receive frequency inside the band,
        // but outside it takes the low-edge text, even where the receive cell keeps its own value.
        if (table.cell(ChannelTable::kTx, row).empty()) {
            table.setCell(ChannelTable::kTx, row, inBand ? checked : bandLowEdgeText_);
        }
        result.outOfBand = !inBand;
    } catch (const EncodingError& error) {
        // checkFrequencyCell throws before the cell is rewritten, so the typed text stays;
        // returning here leaves the tones and options as they were.
        result.error = cellError(row, "CellRxFrequency", error);
        return result;
    }
    for (int column = ChannelTable::kRxTone; column <= ChannelTable::kShift; ++column) {
        if (table.cell(column, row).empty()) {
            table.setCell(column, row, std::string(emptyChoice(column)));
        }
    }
    return result;
}

CellLeaveResult ChannelTableEditor::leaveTransmitCell(int row) {
    ChannelTable& table = screen_.table;
    if (table.cell(ChannelTable::kRx, row).empty()) {
        table.setCell(ChannelTable::kTx, row, "");
        return {};
    }
    const std::string text = table.cell(ChannelTable::kTx, row);
    // A programmed channel may go without a transmit frequency; buildImage then stores
    // kNoFrequency for it.
    if (text.empty()) {
        return {};
    }
    CellLeaveResult result;
    try {
        const bool inBand = inBandRange(text, screen_.bandText, bandLowEdgeText_);
        table.setCell(ChannelTable::kTx, row, checkFrequencyCell(text, inBand, bandLowEdgeText_));
        result.outOfBand = !inBand;
    } catch (const EncodingError& error) {
        result.error = cellError(row, "CellTxFrequency", error);
    }
    return result;
}

CellLeaveResult ChannelTableEditor::select(int column, int row) {
    screen_.table.cell(column, row); // refuses a target outside the table before anything changes
    // An error does not hold the selection back: the result describes the cell just left, and the
    // target is entered either way.
    const CellLeaveResult result = leaveCell(current_.column, current_.row);
    enterCell(column, row);
    return result;
}

CellPosition ChannelTableEditor::enterTarget(CellPosition from) {
    if (from.column < ChannelTable::kShift) {
        return {from.column + 1, from.row};
    }
    return {ChannelTable::kRx, from.row < kLastRow ? from.row + 1 : kLastRow};
}

CellLeaveResult ChannelTableEditor::pressEnter() {
    if (current_.column >= ChannelTable::kRxTone &&
        screen_.table.cell(ChannelTable::kRx, current_.row).empty()) {
        screen_.table.setCell(current_.column, current_.row, "");
    }
    const CellPosition target = enterTarget(current_);
    return select(target.column, target.row);
}

CellLeaveResult ChannelTableEditor::commitCurrentCell() {
    const CellLeaveResult result = leaveCell(current_.column, current_.row);
    // Leaving may have snapped or replaced the text, so the cell is entered again to remember what
    // it holds now.
    enterCell(current_.column, current_.row);
    return result;
}

CellLeaveResult ChannelTableEditor::completeRows() {
    const ChannelTable& table = screen_.table;
    CellLeaveResult result;
    for (int row = 1; row <= kLastRow && result.error.empty(); ++row) {
        if (table.cell(ChannelTable::kRx, row).empty()) {
            continue;
        }
        // A row is run through the receive rules only if its frequency is not in five-decimal form
        // or a tone or option is missing. An empty transmit cell does not make it incomplete.
        bool receiveComplete = isFiveDecimalFrequency(table.cell(ChannelTable::kRx, row));
        for (int column = ChannelTable::kRxTone; column <= ChannelTable::kShift; ++column) {
            receiveComplete = receiveComplete && !table.cell(column, row).empty();
        }
        if (!receiveComplete) {
            merge(result, leaveReceiveCell(row));
        }
        // Read after the receive step, which may just have filled this cell. A failed receive cell
        // skips the transmit check and ends the loop.
        const std::string& transmit = table.cell(ChannelTable::kTx, row);
        if (result.error.empty() && !transmit.empty() && !isFiveDecimalFrequency(transmit)) {
            merge(result, leaveTransmitCell(row));
        }
    }
    return result;
}

void ChannelTableEditor::clearRow(int row) {
    for (int column = ChannelTable::kRx; column <= ChannelTable::kShift; ++column) {
        screen_.table.setCell(column, row, "");
    }
}

void ChannelTableEditor::changeBand(int newIndex, bool confirmed, RadioImage& image) {
    if (!confirmed) {
        // Selecting the saved index again undoes the choice on screen; savedBandIndex changes only
        // when a band change is confirmed.
        screen_.selectBand(screen_.savedBandIndex);
        return;
    }
    // Works on a copy and clears it before the screen is touched, so an exception from clearImage
    // would leave both the image and the screen as they were.
    RadioImage cleared = image;
    clearImage(cleared, newIndex);
    screen_.table.clearChannels();
    screen_.settings = FunctionSettings{};
    screen_.selectBand(newIndex);
    screen_.savedBandIndex = newIndex;
    image = cleared;
    // The table was just emptied, so the remembered text is refreshed; otherwise it would still be
    // that of the old channel.
    enterCell(current_.column, current_.row);
}

} // namespace lowband
