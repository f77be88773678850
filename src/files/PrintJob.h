// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintCanvas.h"
#include "files/PrintContent.h"
#include "files/ReportLayout.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lowband {

// PDF pages at a printer's resolution, so that they lay out as printed ones.
inline constexpr int kPdfDotsPerInch = 600;

// The drawing of a printout for the page the printer reports.
using PageDrawing = std::function<std::vector<PrintOperation>(const PageGeometry& page)>;

// Prints on a canvas: starts the job, draws the operations for the printer's
// page, and ends the job. A job that fails after it started is aborted.
// Returns why it failed, or nothing when the job reached the printer.
std::optional<std::string> printPages(PrintCanvas& canvas, const PageDrawing& drawing);

// The channel list in PrintLayout's drawing.
std::optional<std::string> printChannelList(PrintCanvas& canvas, const PrintContent& content);
// A report in ReportLayout's drawing.
PageDrawing reportDrawing(PrintedReport report);
std::optional<std::string> printReport(PrintCanvas& canvas, const PrintedReport& report);

} // namespace lowband
