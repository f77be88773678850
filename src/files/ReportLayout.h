// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintOperation.h"

#include <string>
#include <vector>

namespace lowband {

struct PageGeometry;

// A printed report: a headline, lines of text, a ruled table whose first row
// holds the column titles, and lines after it. Texts are as they print.
struct PrintedReport {
    std::string title;
    std::vector<std::string> linesBefore;
    std::vector<std::vector<std::string>> table; // rows of cells; row 0: the column titles
    std::vector<std::string> linesAfter;

    bool operator==(const PrintedReport&) const = default;
};

// A report as drawing operations, in the channel list printout's measures:
// rows a third of an inch high, the same headline and text sizes and line
// width, whole device pixels from the printer's resolution. The first column
// takes twice the width of each other; a page full goes on on the next one.
class ReportLayout {
public:
    explicit ReportLayout(const PageGeometry& page);

    std::vector<PrintOperation> operations(const PrintedReport& report) const;

private:
    int dpiX_;
    int row_;    // row height and left margin
    int width_;  // printable width
    int bottom_; // the last y a row may end at
};

} // namespace lowband
