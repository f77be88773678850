// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/RosterPrintout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lowband {
namespace {

// Lays a roster of 60 rows out on one page size and walks the returned print operations in order.
// Written and refused rows alternate, so both kinds of result reach the printout, and each row has
// its own fingerprint to be counted by.
std::vector<RosterRow> rosterOf(int radios) {
    std::vector<RosterRow> rows;
    for (int n = 0; n < radios; ++n) {
        RosterRow row;
        row.fingerprint = "0000-" + std::to_string(1000 + n);
        row.result = n % 2 == 0 ? FleetResult::Written : FleetResult::RefusedBand;
        row.verified = n % 2 == 0;
        row.band = "M1";
        rows.push_back(row);
    }
    return rows;
}

// A long roster runs onto further pages, each with its header, and no row is lost or drawn off the page.
TEST(RosterPrintout, EveryRadioIsPrintedWithinThePagesHeaderOnEach) {
    const PageGeometry page{300, 300, 2400, 3300};
    const LanguageTexts texts;
    const std::vector<RosterRow> rows = rosterOf(60);
    const std::vector<PrintOperation> ops = rosterPrintout(page, rows, "plan.dat", "ab12", texts);

    std::vector<std::string> printed;
    // The count starts at 1 because a new-page operation stands only between pages: two of them
    // mean three pages.
    int pages = 1, headers = 0;
    for (const PrintOperation& op : ops) {
        if (std::holds_alternative<PrintNewPage>(op)) {
            ++pages;
        } else if (const auto* text = std::get_if<PrintText>(&op)) {
            printed.push_back(text->text);
            // The fingerprint column's heading stands for the whole header, so one is expected on
            // each page.
            headers += text->text == texts.text("RosterFingerprint") ? 1 : 0;
            EXPECT_LT(text->y, page.height) << text->text;
            EXPECT_LT(text->x, page.width) << text->text;
        }
    }
    // Without a second page the header count below would prove nothing about further pages.
    EXPECT_GT(pages, 1);
    EXPECT_EQ(headers, pages);
    for (const RosterRow& row : rows) {
        EXPECT_EQ(std::count(printed.begin(), printed.end(), row.fingerprint), 1) << row.fingerprint;
    }
    // Odd rows are the refused ones: 30 of the 60.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "refused: the radio is set for band M1"), 30);
}

} // namespace
} // namespace lowband
