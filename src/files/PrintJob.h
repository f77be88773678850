// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintCanvas.h"
#include "files/PrintContent.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lowband {

// Prints the channel list on a canvas: starts the job, draws the layout for the
// printer's page, and ends the job. A job that fails after it started is
// aborted. Returns why it failed, or nothing when the job reached the printer.
std::optional<std::string> printChannelList(PrintCanvas& canvas, const PrintContent& content);

// Any printout: the pages `layout` draws for the printer's geometry, as one
// job; the reason when it fails (the job aborted), nothing when printed.
using PageLayout = std::function<std::vector<PrintOperation>(const PageGeometry& page)>;
std::optional<std::string> printPages(PrintCanvas& canvas, const PageLayout& layout);

} // namespace lowband
