// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PrintJob.h"

#include "files/PrintLayout.h"

#include <exception>

namespace lowband {

// Runs a printout as one job on a canvas: begin reports the page geometry, the drawing turns it
// into operations, and these are drawn in order before end closes the job. printChannelList and
// printReport differ only in the drawing they hand to printPages. A begin that fails returns
// without abort, since no job was started.
std::optional<std::string> printPages(PrintCanvas& canvas, const PageDrawing& drawing) {
    const std::optional<PageGeometry> page = canvas.begin();
    if (!page) {
        return canvas.error();
    }
    try {
        // The whole operation list is computed before the first draw, so a layout that throws has
        // put nothing on the canvas.
        for (const PrintOperation& op : drawing(*page)) {
            if (!canvas.draw(op)) {
                canvas.abort();
                return canvas.error();
            }
        }
    } catch (const std::exception& e) {
        canvas.abort();
        return std::string(e.what());
    }
    if (!canvas.end()) {
        return canvas.error();
    }
    return std::nullopt;
}

std::optional<std::string> printChannelList(PrintCanvas& canvas, const PrintContent& content) {
    return printPages(canvas,
                      [&content](const PageGeometry& page) { return PrintLayout(page).operations(content); });
}

PageDrawing reportDrawing(PrintedReport report) {
    // The closure owns the report, so the drawing may outlive the caller's argument and run again
    // for another page geometry.
    return [report = std::move(report)](const PageGeometry& page) {
        return ReportLayout(page).operations(report);
    };
}

std::optional<std::string> printReport(PrintCanvas& canvas, const PrintedReport& report) {
    return printPages(canvas, reportDrawing(report));
}

} // namespace lowband
