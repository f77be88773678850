// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/CellWrites.h"

#include "radio/ChannelTableEditor.h"
#include "radio/ToneChoices.h"
#include "radio/ValueEncodings.h"
#include "settings/TrimmedText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lowband {
namespace {

bool isToneColumn(int column) {
    return column == ChannelTable::kRxTone || column == ChannelTable::kTxTone;
}

bool isOptionColumn(int column) {
    return column == ChannelTable::kBusy || column == ChannelTable::kShift;
}

// Why a text cannot go into its cell before the typing rules run, or nothing.
TextMessage refusalBeforeRules(const ChannelTable& table, int column, int row, const std::string& text) {
    if (row < 1 || row >= ChannelTable::kRows || column < 1 || column >= ChannelTable::kColumns) {
        return TextMessage::of("RefusedNotChannelCell");
    }
    if (text.empty()) {
        return {};
    }
    if (column != ChannelTable::kRx && table.cell(ChannelTable::kRx, row).empty()) {
        return TextMessage::of("RefusedNoReceive");
    }
    if (isToneColumn(column)) {
        return isToneChoice(text) ? TextMessage() : TextMessage::of("RefusedNotTone");
    }
    if (isOptionColumn(column)) {
        return text == kYes || text == kNo ? TextMessage() : TextMessage::of("RefusedNotOption");
    }
    const bool typeable = std::all_of(text.begin(), text.end(),
                                      [column](char c) { return ChannelTableEditor::acceptsKey(column, c); });
    return typeable ? TextMessage() : TextMessage::of("RefusedNotFrequency");
}

} // namespace

CellWriteReport applyCellWrites(ScreenModel& screen, std::string& bandLowEdgeText,
                                std::span<const CellWrite> writes) {
    ChannelTableEditor editor(screen, bandLowEdgeText);
    ChannelTable& table = screen.table;
    CellWriteReport report;
    for (const CellWrite& write : writes) {
        std::string text(trimmed(write.text));
        if (ChannelTableEditor::isListColumn(write.column)) {
            // A choice as typing would take it; any other text is refused below.
            text = ChannelTableEditor::listChoice(write.column, text).value_or(text);
        }
        if (text.empty() && ChannelTableEditor::isListColumn(write.column) &&
            !table.cell(ChannelTable::kRx, write.row).empty()) {
            // A programmed channel always holds a choice: emptied, it gets the one a new row gets.
            // Left empty, completing the row before a save would fill its transmit frequency too.
            text = ChannelTableEditor::emptyChoice(write.column);
        }
        TextMessage refusal = refusalBeforeRules(table, write.column, write.row, text);
        if (!refusal.empty()) {
            report.refused.push_back({write.column, write.row, write.text, std::move(refusal)});
            continue;
        }
        std::array<std::string, ChannelTable::kColumns> row;
        for (int column = 0; column < ChannelTable::kColumns; ++column) {
            row[static_cast<std::size_t>(column)] = table.cell(column, write.row);
        }
        editor.enterCell(write.column, write.row);
        table.setCell(write.column, write.row, text);
        const CellLeaveResult result = editor.leaveCell(write.column, write.row);
        if (!result.error.empty()) {
            for (int column = 0; column < ChannelTable::kColumns; ++column) {
                table.setCell(column, write.row, row[static_cast<std::size_t>(column)]);
            }
            report.refused.push_back(
                {write.column, write.row, write.text, TextMessage::of("RefusedNotFrequency")});
            continue;
        }
        if (result.outOfBand) {
            // Replaced when the cell does not hold the written frequency on the channel raster.
            const bool replaced = table.cell(write.column, write.row) != snapToChannelStep(text);
            (replaced ? report.outOfBandReplaced : report.outOfBandKept) = true;
        }
        ++report.written;
    }
    return report;
}

} // namespace lowband
