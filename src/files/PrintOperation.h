// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <variant>

namespace lowband {

// One step of drawing a printed page. Coordinates are printer device pixels
// from the top-left corner of the printable area; y grows downwards.

// A text whose top-left corner is at (x, y), in the canvas's default typeface.
struct PrintText {
    int x = 0;
    int y = 0;
    int pointSize = 0;
    std::string text;

    bool operator==(const PrintText&) const = default;
};

struct PrintLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int width = 0; // pen width in device pixels

    bool operator==(const PrintLine&) const = default;
};

// Ends the current page; what follows goes onto a fresh one.
struct PrintNewPage {
    bool operator==(const PrintNewPage&) const = default;
};

using PrintOperation = std::variant<PrintText, PrintLine, PrintNewPage>;

} // namespace lowband
