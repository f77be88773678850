// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PrintLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace lowband {

// Pins down the drawing operations that PrintLayout makes from a page geometry and a PrintContent:
// pixel quantities, positions, order and page breaks. The helpers build a sample content and the
// expected texts and lines, and the tests compare these with slices of the operation list, so the
// order of drawing counts as much as the coordinates. Parameterized suites vary the resolution and
// paper, while the detailed checks use 600 dpi. This printer for failure messages sits outside the
// unnamed namespace because GoogleTest finds it by argument-dependent lookup, through the
// variant's element types in lowband.
void PrintTo(const PrintOperation& op, std::ostream* os) {
    if (const auto* t = std::get_if<PrintText>(&op)) {
        *os << "text(" << t->x << ", " << t->y << ", " << t->pointSize << "pt, \"" << t->text << "\")";
    } else if (const auto* l = std::get_if<PrintLine>(&op)) {
        *os << "line(" << l->x1 << ", " << l->y1 << " - " << l->x2 << ", " << l->y2 << ", " << l->width
            << "px)";
    } else {
        *os << "new page";
    }
}

namespace {

// Counts the header row too: row 0 plus channels 1 to 16 makes 17.
constexpr int kRows = ChannelTable::kRows;
constexpr int kColumns = ChannelTable::kColumns;
// The sample uses plain keys as headers and labels, so the expected strings here depend on no
// language text.
const char* const kHeaders[kColumns] = {"CH", "Rx", "Tx", "RCtcss", "TCtcss", "busy", "shift"};

// The screen after the user filled channels 1 and 2 and left the rest empty.
PrintContent sampleContent() {
    PrintContent content;
    content.radioType = "PGM";
    content.band = "M1:35-38.9875 MHz";
    content.timeOut = {"TOT", "180s"};
    content.beep = {"Beep", "Enable"};
    content.squelch = {"Squelch", "4"};
    content.monitor = {"Moni", "Mode 4"};
    content.batterySave = {"BatterySave", "Enable"};
    content.wideNarrow = {"WN", "Wide"};
    content.continuationTitle = "MPrintView";
    content.printedAt = "22/12/2026 10:30";
    content.table.clearChannels();
    for (int c = 0; c < kColumns; ++c) {
        content.table.setCell(c, 0, kHeaders[c]);
    }
    for (int row = 1; row < kRows; ++row) {
        // Channel numbers below 10 get a leading zero, so row 1 shows "01" and row 16 shows "16".
        // Rows 3 to 16 have no other cell filled.
        content.table.setCell(0, row, (row < 10 ? "0" : "") + std::to_string(row));
    }
    const char* const channel1[] = {"36.50000", "36.50000", "67.0", "D023N", "YES", "NO"};
    const char* const channel2[] = {"38.98750", "35.00000", "OFF", "OFF", "NO", "YES"};
    for (int c = 1; c < kColumns; ++c) {
        // The arrays leave out the number column, so column c takes entry c - 1: column 1, the
        // receive frequency, takes entry 0.
        content.table.setCell(c, 1, channel1[c - 1]);
        content.table.setCell(c, 2, channel2[c - 1]);
    }
    return content;
}

PrintOperation text(int x, int y, int points, std::string s) {
    return PrintText{x, y, points, std::move(s)};
}
PrintOperation line(int x1, int y1, int x2, int y2) {
    // The last value is the pen width in pixels, so each comparison with an expected line also
    // checks that width.
    return PrintLine{x1, y1, x2, y2, 2};
}

bool contains(const std::vector<PrintOperation>& ops, const PrintOperation& op) {
    // Looks anywhere in the list, so a match says nothing about the order of drawing.
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

std::vector<std::vector<PrintOperation>> pages(const std::vector<PrintOperation>& ops) {
    // Starts with one empty page, so a list without a break gives one page and two breaks give
    // three. The break operations themselves are dropped.
    std::vector<std::vector<PrintOperation>> result(1);
    for (const auto& op : ops) {
        if (std::holds_alternative<PrintNewPage>(op)) {
            result.emplace_back();
        } else {
            result.back().push_back(op);
        }
    }
    return result;
}

// The operations that draw the cells of one row whose top is at cursor y.
std::vector<PrintOperation> rowCells(const PrintLayout& layout, const std::vector<std::string>& texts,
                                     int y) {
    std::vector<PrintOperation> ops;
    const int dx = layout.dx();
    for (std::size_t c = 0; c < texts.size(); ++c) {
        // With dx = 200, w = 642 and y = 200, column 1 starts at x = 842. Its text is placed at y
        // = 400 + 200 + 66 = 666 and its left line runs from 600 to 800. The text comes before the
        // line, and the row's right border and bottom line are left to the caller.
        const int x = dx + layout.w() * static_cast<int>(c);
        ops.emplace_back(text(x, 2 * dx + y + dx / 3, 10, texts[c]));
        ops.emplace_back(line(x, 2 * dx + y, x, 3 * dx + y));
    }
    return ops;
}

// A page and the layout quantities expected for it. The geometry lists the horizontal and vertical
// dpi first, then the width and height in pixels.
struct QuantityCase {
    PageGeometry page;
    int dx, dy, m, w, r;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const QuantityCase& c, std::ostream* os) {
    *os << "page " << c.page.width << "x" << c.page.height << " at " << c.page.dpiX << "x" << c.page.dpiY
        << " dpi";
}

class PrintLayoutQuantities : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(PrintLayoutQuantities, FollowTheResolutionAndWidthInWholePixels) {
    const auto& c = GetParam();
    const PrintLayout layout(c.page);
    EXPECT_EQ(layout.dx(), c.dx);
    EXPECT_EQ(layout.dy(), c.dy);
    EXPECT_EQ(layout.m(), c.m);
    EXPECT_EQ(layout.w(), c.w);
    EXPECT_EQ(layout.r(), c.r);
}

// The expected numbers follow dx = dpiX / 3, dy = dpiY / 3, m = 1.5 dx, w = (width - m) / 7 and r
// = 7 (w + dx / 10), each cut to a whole number. At 600 dpi and 4800 pixels that is w = 4500 / 7 =
// 642 and r = 7 * 662 = 4634. At 203 dpi dx / 10 is cut to 6, which gives r = 7 * 220 = 1540.
INSTANTIATE_TEST_SUITE_P(Printers, PrintLayoutQuantities,
                         ::testing::Values(QuantityCase{{600, 600, 4800, 6600}, 200, 200, 300, 642, 4634},
                                           QuantityCase{{300, 300, 2400, 3300}, 100, 100, 150, 321, 2317},
                                           // dx and dy come from their own axis
                                           QuantityCase{{600, 1200, 4800, 13200}, 200, 400, 300, 642, 4634},
                                           // 1.5 x 67 and 1500 / 7 truncate
                                           QuantityCase{{203, 203, 1600, 2200}, 67, 67, 100, 214, 1540}));

// A page and the expected positions of the two settings texts, which share one y, and of the date.
struct OffsetCase {
    PageGeometry page;
    int settingsLeftX, settingsRightX, settingsY, dateX, dateY;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << "page " << c.page.width << "x" << c.page.height << " at " << c.page.dpiX << "x" << c.page.dpiY
        << " dpi";
}

class PrintLayoutFixedOffsets : public ::testing::TestWithParam<OffsetCase> {};

// The settings line and the date keep their places in inches: at 600 dpi they
// are w - 300 and 5w - 1000 across, and the date 25 pixels below dx + y + m.
TEST_P(PrintLayoutFixedOffsets, KeepTheirSizeInInches) {
    const auto& c = GetParam();
    const auto ops = PrintLayout(c.page).operations(sampleContent());
    // The fetches rely on the order of drawing: headline, top line, left settings, right settings,
    // and the date at the very end. std::get throws if another kind of operation stands there.
    const auto& left = std::get<PrintText>(ops[2]);
    const auto& right = std::get<PrintText>(ops[3]);
    const auto& date = std::get<PrintText>(ops.back());
    EXPECT_EQ(left.x, c.settingsLeftX);
    EXPECT_EQ(right.x, c.settingsRightX);
    EXPECT_EQ(left.y, c.settingsY);
    EXPECT_EQ(right.y, c.settingsY);
    EXPECT_EQ(date.x, c.dateX);
    EXPECT_EQ(date.y, c.dateY);
}

// The offsets scale with the resolution: at 300 dpi w is 321, so the left text starts at 321 - 150
// = 171 and the right one at 1605 - 500 = 1105. On the narrow label w is 300, which would put the
// date at 300 - 350 = -50, and 0 is expected instead.
INSTANTIATE_TEST_SUITE_P(Printers, PrintLayoutFixedOffsets,
                         ::testing::Values(OffsetCase{{600, 600, 4800, 6600}, 342, 2210, 475, 292, 4125},
                                           OffsetCase{{300, 300, 2400, 3300}, 171, 1105, 237, 146, 2062},
                                           OffsetCase{{1200, 1200, 9600, 13200}, 685, 4425, 950, 585, 8250},
                                           // a 4-inch-wide label: the date would start left of the paper
                                           OffsetCase{{600, 600, 2400, 6600}, 0, 500, 475, 0, 4125}));

class PrintLayout600Dpi : public ::testing::Test {
protected:
    PrintLayout layout{PageGeometry{600, 600, 4800, 6600}};
    PrintContent content = sampleContent();
    // Built from the two members above it, so it must stay declared after them: members are
    // initialized in the order of declaration.
    std::vector<PrintOperation> ops = layout.operations(content);
};

TEST_F(PrintLayout600Dpi, StartsWithTheHeadlineTopLineAndSettingsLine) {
    ASSERT_GE(ops.size(), 4u);
    const std::vector<PrintOperation> start(ops.begin(), ops.begin() + 4);
    const std::vector<PrintOperation> expected = {
        text(1600, 200, 20, "PGM(M1:35-38.9875 MHz)"),
        line(200, 600, 4634, 600),
        text(342, 475, 10, "TOT:180s  Beep:Enable  Squelch:4"),
        text(2210, 475, 10, "Moni:Mode 4  BatterySave:Enable  WN:Wide"),
    };
    EXPECT_EQ(start, expected);
}

TEST_F(PrintLayout600Dpi, HeaderRowHasItsTextsCellLinesRightBorderAndBottomLine) {
    auto expected = rowCells(layout, {" CH", " Rx", " Tx", " RCtcss", " TCtcss", " busy", " shift"}, 200);
    // The right border stands at r = 4634, not at a multiple of w from dx: seven whole columns
    // would end at 200 + 7 * 642 = 4694.
    expected.push_back(line(4634, 600, 4634, 800));
    expected.push_back(line(200, 800, 4634, 800));
    // The row begins after the four opening operations and takes 16 more: a text and a line for
    // each of seven columns, then the border and the bottom line.
    const std::vector<PrintOperation> row0(ops.begin() + 4, ops.begin() + 4 + expected.size());
    EXPECT_EQ(row0, expected);
    // the cell lines fall on these columns
    const int xs[] = {200, 842, 1484, 2126, 2768, 3410, 4052};
    for (int c = 0; c < kColumns; ++c) {
        // Each cell adds its text first and its line second, so the line of column c is entry 2c +
        // 1.
        EXPECT_EQ(std::get<PrintLine>(expected[2 * c + 1]).x1, xs[c]);
    }
}

TEST_F(PrintLayout600Dpi, ChannelRowsPrintTheCellsAsDisplayed) {
    // The row cursor starts at 200 for the header and moves down 200 per row, so channel 1 is at
    // 400 and channel 2 at 600. Each text has one blank put before the cell's content.
    const auto row1 =
        rowCells(layout, {" 01", " 36.50000", " 36.50000", " 67.0", " D023N", " YES", " NO"}, 400);
    const auto row2 = rowCells(layout, {" 02", " 38.98750", " 35.00000", " OFF", " OFF", " NO", " YES"}, 600);
    for (const auto& op : row1) {
        EXPECT_TRUE(contains(ops, op)) << ::testing::PrintToString(op);
    }
    for (const auto& op : row2) {
        EXPECT_TRUE(contains(ops, op)) << ::testing::PrintToString(op);
    }
}

TEST_F(PrintLayout600Dpi, EmptyRowsKeepAllTheirLines) {
    // Row 16 is empty: a blank after the number, and every line of a full row.
    auto expected = rowCells(layout, {" 16", " ", " ", " ", " ", " ", " "}, 3400);
    expected.push_back(line(4634, 3800, 4634, 4000));
    expected.push_back(line(200, 4000, 4634, 4000));
    // Searches for the whole row as one unbroken run, so a missing line or a changed order fails
    // even if the single operations exist. The row's cursor is 200 + 16 * 200 = 3400.
    auto it = std::search(ops.begin(), ops.end(), expected.begin(), expected.end());
    EXPECT_NE(it, ops.end());
}

TEST_F(PrintLayout600Dpi, EveryRowIsClosedByOneHorizontalLineAndNothingIsDrawnBelowTheTableButTheDate) {
    std::vector<int> horizontal;
    int lowestLine = 0;
    for (const auto& op : ops) {
        ASSERT_FALSE(std::holds_alternative<PrintNewPage>(op));
        if (const auto* l = std::get_if<PrintLine>(&op)) {
            // Takes both ends of each line, so a vertical line reaching below the table would show
            // here as well.
            lowestLine = std::max({lowestLine, l->y1, l->y2});
            if (l->y1 == l->y2) {
                EXPECT_EQ(l->x1, 200);
                EXPECT_EQ(l->x2, 4634);
                horizontal.push_back(l->y1);
            }
        }
    }
    std::vector<int> expected = {600};
    for (int i = 0; i < kRows; ++i) {
        // The header row closes at 800 and each later row 200 further down, which puts row 16's
        // line at 800 + 200 * 16 = 4000.
        expected.push_back(800 + 200 * i);
    }
    EXPECT_EQ(horizontal, expected);
    EXPECT_EQ(lowestLine, 4000); // row 16's bottom line; no line twenty rows further down
    EXPECT_EQ(ops.back(), text(292, 4125, 10, "22/12/2026 10:30"));
}

struct PaperCase {
    const char* name;
    PageGeometry page;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const PaperCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintLayoutOnCommonPaper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PrintLayoutOnCommonPaper, FitsOnePageInsideThePrintableArea) {
    const auto& page = GetParam().page;
    const auto ops = PrintLayout(page).operations(sampleContent());
    for (const auto& op : ops) {
        ASSERT_FALSE(std::holds_alternative<PrintNewPage>(op));
        if (const auto* t = std::get_if<PrintText>(&op)) {
            // A text is checked by its start point alone, which must lie inside the page. The ends
            // of a line may also touch the right and bottom edges, hence the <= below.
            EXPECT_TRUE(t->x >= 0 && t->x < page.width && t->y >= 0 && t->y < page.height)
                << ::testing::PrintToString(op);
        } else {
            const auto& l = std::get<PrintLine>(op);
            EXPECT_TRUE(std::min(l.x1, l.x2) >= 0 && std::max(l.x1, l.x2) <= page.width &&
                        std::min(l.y1, l.y2) >= 0 && std::max(l.y1, l.y2) <= page.height)
                << ::testing::PrintToString(op);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paper, PrintLayoutOnCommonPaper,
                         ::testing::Values(PaperCase{"Letter600", {600, 600, 4800, 6300}},
                                           PaperCase{"LetterAcross600", {600, 600, 6300, 4800}},
                                           PaperCase{"A4at300", {300, 300, 2330, 3357}},
                                           PaperCase{"A4Across300", {300, 300, 3357, 2330}},
                                           PaperCase{"A4at1200", {1200, 1200, 9322, 13428}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintLayoutShortPage, BreaksWhenTheRowReachesTheLimitAndRepeatsTheHeader) {
    // 4 inches at 600 dpi: the limit is 2400 - 600, reached after row 6 and row 12.
    const PrintLayout layout(PageGeometry{600, 600, 4800, 2400});
    const auto ops = layout.operations(sampleContent());
    const auto split = pages(ops);
    ASSERT_EQ(split.size(), 3u);

    // Page 1 ends with row 6's closing line and the top line drawn again.
    const auto& first = split[0];
    ASSERT_GE(first.size(), 2u);
    // Row 6 has its cursor at 200 + 6 * 200 = 1400 and so closes at 1400 + 600 = 2000. The top
    // line is then drawn once more on the old page before the break.
    EXPECT_EQ(first[first.size() - 2], line(200, 2000, 4634, 2000));
    EXPECT_EQ(first.back(), line(200, 600, 4634, 600));
    EXPECT_TRUE(contains(first, text(200, 1866, 10, " 06")));
    EXPECT_FALSE(contains(first, text(200, 2066, 10, " 07")));

    // Page 2: the continuation header with eight column positions, then rows 7 to 12.
    std::vector<PrintOperation> expected = {
        line(200, 600, 4634, 600),
        text(1600, 200, 20, "MPrintView"),
        line(200, 600, 4634, 600),
    };
    const auto header =
        rowCells(layout, {"  CH", "  Rx", "  Tx", "  RCtcss", "  TCtcss", "  busy", "  shift", "  "}, 200);
    // The repeated header has two blanks before each text and an eighth, blank position. The
    // bottom line follows it directly, with no right border between them.
    expected.insert(expected.end(), header.begin(), header.end());
    expected.push_back(line(200, 800, 4634, 800));
    // The cursor starts over on a new page: the header is at 200 again, so row 7 is at 400, where
    // row 1 stood on the first page.
    const auto row7 = rowCells(layout, {" 07", " ", " ", " ", " ", " ", " "}, 400);
    expected.insert(expected.end(), row7.begin(), row7.end());
    const auto& second = split[1];
    ASSERT_GE(second.size(), expected.size());
    EXPECT_EQ(std::vector<PrintOperation>(second.begin(), second.begin() + expected.size()), expected);
    // Three operations precede the header, so the line of position c is entry 3 + 2c + 1. For c =
    // 7 that is entry 18, at x = 200 + 7 * 642 = 4694.
    EXPECT_EQ(std::get<PrintLine>(expected[2 + 2 * 8]).x1, 4694); // the extra position lies past r
    EXPECT_TRUE(contains(second, text(200, 1866, 10, " 12")));

    // Page 3: rows 13 to 16 below a repeated header, then the date.
    const auto& third = split[2];
    EXPECT_TRUE(contains(third, text(1600, 200, 20, "MPrintView")));
    EXPECT_TRUE(contains(third, text(200, 866, 10, " 13")));
    EXPECT_TRUE(contains(third, text(200, 1466, 10, " 16")));
    // Four rows below the header leave the cursor at 400 + 4 * 200 = 1200, and the date's height
    // is counted from there instead of from the foot of the page.
    EXPECT_EQ(third.back(), text(292, 200 + 1200 + 300 + 25, 10, "22/12/2026 10:30"));
    // the first headline and the settings line appear on page 1 only
    EXPECT_FALSE(contains(second, text(1600, 200, 20, "PGM(M1:35-38.9875 MHz)")));
    EXPECT_FALSE(contains(third, text(342, 475, 10, "TOT:180s  Beep:Enable  Squelch:4")));
}

} // namespace
} // namespace lowband
