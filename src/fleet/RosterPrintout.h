// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintLayout.h"
#include "files/PrintOperation.h"
#include "fleet/FleetRoster.h"

#include <string>
#include <vector>

namespace lowband {

// The roster as printed pages: a headline with the plan file and its
// SHA-256, then a column header and one line per radio (time, port,
// fingerprint, band, result, backup file), in quantities derived from the
// printer's resolution; a row that would cross the bottom margin starts a page.
std::vector<PrintOperation> rosterPrintout(const PageGeometry& page, const std::vector<RosterRow>& rows,
                                           const std::string& planFile, const std::string& planSha256,
                                           const LanguageTexts& texts);

} // namespace lowband
