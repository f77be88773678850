// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintContent.h"
#include "files/PrintOperation.h"

#include <vector>

namespace lowband {

// What the printer reports when a job starts: its resolution in dots per inch
// and the printable area in device pixels.
struct PageGeometry {
    int dpiX = 0;
    int dpiY = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PageGeometry&) const = default;
};

// The channel list printout as drawing operations. All quantities are whole
// device pixels derived from the resolution, so the page looks the same on
// every printer: a row is a third of an inch high.
class PrintLayout {
public:
    static constexpr int kHeadlinePoints = 20;
    static constexpr int kTextPoints = 10;
    static constexpr int kLineWidth = 2;

    explicit PrintLayout(const PageGeometry& page);

    int dx() const { return dx_; } // left margin, row height, headline height
    int dy() const { return dy_; } // top offset of the table
    int m() const { return m_; }   // margin for the column width and the page limit
    int w() const { return w_; }   // column width
    int r() const { return r_; }   // right end of the horizontal lines, x of the right border

    std::vector<PrintOperation> operations(const PrintContent& content) const;

private:
    PageGeometry page_;
    int dx_;
    int dy_;
    int m_;
    int w_;
    int r_;
};

} // namespace lowband
