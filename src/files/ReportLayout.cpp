// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ReportLayout.h"

#include "files/PrintLayout.h"

#include <algorithm>

namespace lowband {

// Turns a report into drawing operations by moving one cursor, y, down the page: headline, lines
// before, table, lines after. Each text line and table row first asks for room, which may start a
// new page and put the cursor back at the top. Rows are dpiY / 3 high, and the last half inch of
// the page stays free.
ReportLayout::ReportLayout(const PageGeometry& page)
    : dpiX_(page.dpiX), row_(page.dpiY / 3), width_(page.width), bottom_(page.height - page.dpiY / 2) {}

std::vector<PrintOperation> ReportLayout::operations(const PrintedReport& report) const {
    std::vector<PrintOperation> ops;
    const int left = dpiX_ / 3;
    const int right = std::max(left, width_ - dpiX_ / 3);
    // The widest row sets the column count; an empty table gives 0, as max_element would return
    // end, which must not be dereferenced.
    const std::size_t columns =
        report.table.empty()
            ? 0
            : std::max_element(report.table.begin(), report.table.end(), [](const auto& a, const auto& b) {
                  return a.size() < b.size();
              })->size();
    // The first column counts twice.
    const int unit = columns == 0 ? 0 : (right - left) / static_cast<int>(columns + 1);
    // With left 200, right 4600 and 3 columns, unit is 4400 / 4 = 1100 and the columns start at
    // 200, 2400 and 3500.
    auto columnX = [&](std::size_t c) { return left + (c == 0 ? 0 : unit * static_cast<int>(c + 1)); };

    int y = row_;
    auto text = [&ops](int x, int at, int points, const std::string& s) {
        ops.emplace_back(PrintText{x, at, points, s});
    };
    auto rule = [&](int at) { ops.emplace_back(PrintLine{left, at, right, at, PrintLayout::kLineWidth}); };
    // A page break before a row that would pass the bottom.
    auto room = [&](int height) {
        // False tells the caller that a new page was begun; only the table uses this, to repeat
        // its titles.
        if (y + height > bottom_) {
            ops.emplace_back(PrintNewPage{});
            y = row_;
            return false;
        }
        return true;
    };
    auto lines = [&](const std::vector<std::string>& block) {
        for (const std::string& line : block) {
            room(row_);
            text(left, y, PrintLayout::kTextPoints, line);
            y += row_;
        }
    };

    text(left, y, PrintLayout::kHeadlinePoints, report.title);
    y += 2 * row_;
    lines(report.linesBefore);
    y += row_ / 2;

    auto tableRow = [&](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            text(columnX(c) + row_ / 6, y + row_ / 3, PrintLayout::kTextPoints, cells[c]);
        }
        // Borders run over all columns, so a row with fewer cells is still fully ruled. The last
        // one is drawn at right, which absorbs the division's remainder.
        for (std::size_t c = 0; c <= columns; ++c) {
            const int x = c == columns ? right : columnX(c);
            ops.emplace_back(PrintLine{x, y, x, y + row_, PrintLayout::kLineWidth});
        }
        y += row_;
        rule(y);
    };
    for (std::size_t r = 0; r < report.table.size(); ++r) {
        if (!room(row_) && r > 0) {
            // The column titles again on a new page.
            rule(y);
            tableRow(report.table[0]);
        }
        // Later rows use the bottom line of the row above, or of the repeated titles, as their top
        // line.
        if (r == 0 || y == row_) {
            rule(y);
        }
        tableRow(report.table[r]);
    }
    y += row_ / 2;
    lines(report.linesAfter);
    return ops;
}

} // namespace lowband
