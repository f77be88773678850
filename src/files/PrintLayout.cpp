// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PrintLayout.h"

#include <algorithm>

namespace lowband {

namespace {

constexpr int kRows = ChannelTable::kRows;
constexpr int kColumns = ChannelTable::kColumns;

std::string settingText(const PrintedSetting& setting) {
    return setting.label + ":" + setting.value;
}

} // namespace

PrintLayout::PrintLayout(const PageGeometry& page)
    : page_(page), dx_(page.dpiX / 3), dy_(page.dpiY / 3), m_(dx_ * 3 / 2), w_((page.width - m_) / kColumns),
      r_(kColumns * (w_ + m_ / 15)) {}

std::vector<PrintOperation> PrintLayout::operations(const PrintContent& content) const {
    std::vector<PrintOperation> ops;
    // The settings line and the date sit at fixed offsets from the column
    // width, sized for a 600 dpi printer; they keep their size in inches on
    // other printers, where they would overlap (300 dpi) or drift. A text
    // never starts left of the paper.
    auto atResolutionX = [this](int pixelsAt600) { return pixelsAt600 * page_.dpiX / 600; };
    auto atResolutionY = [this](int pixelsAt600) { return pixelsAt600 * page_.dpiY / 600; };
    auto text = [&ops](int x, int y, int points, std::string s) {
        ops.emplace_back(PrintText{std::max(x, 0), y, points, std::move(s)});
    };
    auto line = [&ops](int x1, int y1, int x2, int y2) {
        ops.emplace_back(PrintLine{x1, y1, x2, y2, kLineWidth});
    };
    // A horizontal line across the whole table at row cursor position `rowTop`.
    auto rule = [&](int rowTop) { line(dx_, 2 * dx_ + rowTop, r_, 2 * dx_ + rowTop); };
    // One row of cells with their left lines; `prefix` goes before each text.
    auto cells = [&](int row, int columnCount, int rowTop, const std::string& prefix) {
        for (int c = 0; c < columnCount; ++c) {
            const int x = dx_ + w_ * c;
            const std::string& cell = c < kColumns ? content.table.cell(c, row) : std::string();
            text(x, 2 * dx_ + rowTop + dx_ / 3, kTextPoints, prefix + cell);
            line(x, 2 * dx_ + rowTop, x, 3 * dx_ + rowTop);
        }
    };

    text(page_.width / 3, dx_, kHeadlinePoints, content.radioType + "(" + content.band + ")");
    rule(dy_);

    const int settingsY = dx_ + dy_ + m_ / 4;
    text(w_ - atResolutionX(300), settingsY, kTextPoints,
         settingText(content.timeOut) + "  " + settingText(content.beep) + "  " +
             settingText(content.squelch));
    text((kColumns - 2) * w_ - atResolutionX(1000), settingsY, kTextPoints,
         settingText(content.monitor) + "  " + settingText(content.batterySave) + "  " +
             settingText(content.wideNarrow));

    int y = dy_;
    bool pageBegun = false;
    for (int i = 0; i < kRows; ++i) {
        if (pageBegun) {
            // Continuation header: the title and the column titles again, with one
            // extra, empty position after the last column.
            pageBegun = false;
            text(page_.width / 3, dx_, kHeadlinePoints, content.continuationTitle);
            rule(dy_);
            cells(0, kColumns + 1, y, "  ");
            y += dx_;
            rule(y);
        }
        cells(i, kColumns, y, " ");
        line(r_, 2 * dx_ + y, r_, 3 * dx_ + y);
        y += dx_;
        if (dx_ + y >= page_.height - 2 * m_) {
            rule(y);
            y = dy_;
            rule(dy_);
            ops.emplace_back(PrintNewPage{});
            pageBegun = true;
        }
        rule(y);
    }
    // The last row's bottom line closes the table; the date goes below it.
    text(w_ - atResolutionX(350), dx_ + y + m_ + atResolutionY(25), kTextPoints, content.printedAt);
    return ops;
}

} // namespace lowband
