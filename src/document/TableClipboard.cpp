// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TableClipboard.h"

#include <algorithm>
#include <cctype>

namespace lowband {
namespace {

// Turns cells of the channel table into tab-separated text, and such text back into cell writes.
// Copying reads the table, while pasting and clearing only return lists of writes and change
// nothing themselves. Pasting first splits the text, then decides from its shape whether it holds
// whole rows or loose cells. That decision rests on a line's first cell being one or two digits;
// the number's range is not checked.
bool isChannelNumber(std::string_view text) {
    return !text.empty() && text.size() <= 2 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string unquoted(std::string_view cell) {
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
        cell = cell.substr(1, cell.size() - 2);
    }
    return std::string(cell);
}

} // namespace

std::string TableClipboard::copy(const ChannelTable& table, CellRange range) {
    const int firstColumn = range.wholeRows() ? 0 : range.firstColumn;
    auto line = [&](int row) {
        std::string text;
        for (int column = firstColumn; column <= range.lastColumn; ++column) {
            if (column > firstColumn) {
                text += '\t';
            }
            text += table.cell(column, row);
        }
        return text;
    };
    std::string text;
    // Row 0 is the header line. A range that starts there gets it from the loop below, so adding
    // it here too would double it.
    if (range.wholeRows() && range.firstRow > 0) {
        text = line(0) + '\n';
    }
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        text += line(row);
        if (row < range.lastRow) {
            text += '\n';
        }
    }
    return text;
}

std::vector<std::vector<std::string>> TableClipboard::parse(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may have no break, so `end` can be the text's size; the cap keeps
        // remove_prefix within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        std::vector<std::string> cells;
        for (;;) {
            const std::size_t tab = line.find('\t');
            // An empty line still gives one empty cell, so paste() can call front() on every line.
            cells.push_back(unquoted(line.substr(0, tab)));
            if (tab == std::string_view::npos) {
                break;
            }
            line.remove_prefix(tab + 1);
        }
        lines.push_back(std::move(cells));
    }
    return lines;
}

std::vector<CellWrite> TableClipboard::paste(std::string_view text, CellPosition anchor) {
    std::vector<std::vector<std::string>> lines = parse(text);
    const bool wholeRows = !lines.empty() && std::all_of(lines.begin(), lines.end(), [](const auto& cells) {
        return cells.size() == static_cast<std::size_t>(ChannelTable::kColumns);
    });
    int firstColumn = anchor.column;
    std::size_t skippedCells = 0;
    if (wholeRows) {
        if (!isChannelNumber(lines.front().front())) {
            lines.erase(lines.begin()); // the header line
        }
        // A lone header line leaves nothing after the erase, and all_of is true for an empty list,
        // hence the check before it.
        if (!lines.empty() && std::all_of(lines.begin(), lines.end(),
                                          [](const auto& cells) { return isChannelNumber(cells.front()); })) {
            firstColumn = ChannelTable::kRx;
            skippedCells = 1;
        } else {
            lines = parse(text); // not rows after all: every cell where it lands
        }
    }
    std::vector<CellWrite> writes;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (std::size_t cell = skippedCells; cell < lines[line].size(); ++cell) {
            // In whole rows cell 3 lands in column kRx + 3 - 1, and the row counts from the
            // anchor, not from the channel number in the text.
            writes.push_back({firstColumn + static_cast<int>(cell - skippedCells),
                              anchor.row + static_cast<int>(line), lines[line][cell]});
        }
    }
    return writes;
}

std::vector<CellWrite> TableClipboard::clearing(CellRange range) {
    std::vector<CellWrite> writes;
    // Starting at 1 keeps the header row and the channel number column out of the writes.
    for (int row = std::max(range.firstRow, 1); row <= range.lastRow; ++row) {
        for (int column = std::max(range.firstColumn, 1); column <= range.lastColumn; ++column) {
            writes.push_back({column, row, ""});
        }
    }
    return writes;
}

} // namespace lowband
