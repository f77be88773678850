// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintCanvas.h"
#include "files/PrintContent.h"

#include <optional>
#include <string>

namespace lowband {

// Prints the channel list on a canvas: starts the job, draws the layout for the
// printer's page, and ends the job. A job that fails after it started is
// aborted. Returns why it failed, or nothing when the job reached the printer.
std::optional<std::string> printChannelList(PrintCanvas& canvas, const PrintContent& content);

} // namespace lowband
