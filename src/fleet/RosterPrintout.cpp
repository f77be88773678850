// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/RosterPrintout.h"

#include <array>
#include <filesystem>

namespace lowband {
namespace {

// Lays the roster out as a flat list of print operations, with y running down the page as the
// shared position. The title and plan line come once, at the top of the first page; the column
// header is repeated on each page. All positions are in printer dots, worked out from the
// resolution and the printable size.
constexpr int kPointSize = 9;
constexpr int kHeadlinePointSize = 12;
// Where each column starts, in hundredths of the printable width.
constexpr std::array<int, 6> kColumnStarts = {0, 18, 30, 42, 49, 78};

} // namespace

std::vector<PrintOperation> rosterPrintout(const PageGeometry& page, const std::vector<RosterRow>& rows,
                                           const std::string& planFile, const std::string& planSha256,
                                           const LanguageTexts& texts) {
    // Half an inch of margin and a quarter inch per row: at 600 dpi 300 and 150 dots. A 9 point
    // line is 75 dots high there and fits its row.
    const int margin = page.dpiX / 2;
    const int rowHeight = page.dpiY / 4;
    const int width = page.width - 2 * margin;
    const int bottom = page.height - margin;
    // Multiplied before dividing, so whole numbers keep their precision: with margin 300 and width
    // 4500, column 2 starts at 300 + 4500 * 30 / 100 = 1650.
    auto columnX = [&](std::size_t column) { return margin + width * kColumnStarts[column] / 100; };
    std::vector<PrintOperation> ops;
    int y = margin;
    // Draws at the current y and moves it down one row, so y has to be set before the call.
    auto header = [&] {
        const std::array<std::string, 6> titles = {
            texts.text("RosterTime"), texts.text("RosterPort"),   texts.text("RosterFingerprint"),
            texts.text("RosterBand"), texts.text("RosterResult"), texts.text("RosterBackupFile")};
        for (std::size_t column = 0; column < titles.size(); ++column) {
            ops.emplace_back(PrintText{columnX(column), y, kPointSize, titles[column]});
        }
        y += rowHeight;
        // The rule lies a quarter row above the first data row. At 600 dpi it is 600 / 150 + 1 = 5
        // dots thick; the added 1 keeps it visible below 150 dpi.
        ops.emplace_back(
            PrintLine{margin, y - rowHeight / 4, margin + width, y - rowHeight / 4, page.dpiX / 150 + 1});
    };
    ops.emplace_back(PrintText{margin, y, kHeadlinePointSize, texts.text("FleetRosterTitle")});
    y += rowHeight * 3 / 2;
    ops.emplace_back(PrintText{margin, y, kPointSize,
                               texts.text("RosterPlanFile") + ": " + planFile + "   " +
                                   texts.text("RosterPlanSha256") + ": " + planSha256});
    y += rowHeight * 3 / 2;
    header();
    for (const RosterRow& row : rows) {
        // A row that ends exactly on the bottom margin still fits.
        if (y + rowHeight > bottom) {
            ops.emplace_back(PrintNewPage{});
            y = margin;
            header();
        }
        // Same order as the titles in header(). The backup is cut to its file name, as the last
        // column has only 22 hundredths of the width.
        const std::array<std::string, 6> cells = {row.time,
                                                  row.port,
                                                  row.fingerprint,
                                                  row.band,
                                                  describeResult(row, texts),
                                                  std::filesystem::path(row.backupFile).filename().string()};
        for (std::size_t column = 0; column < cells.size(); ++column) {
            ops.emplace_back(PrintText{columnX(column), y, kPointSize, cells[column]});
        }
        y += rowHeight;
    }
    return ops;
}

} // namespace lowband
