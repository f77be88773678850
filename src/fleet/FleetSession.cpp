// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/FleetSession.h"

#include <algorithm>

namespace lowband {

// Holds the plan and collects the rows of finished radios. The backups and texts are kept by
// reference and must outlive the session.
FleetSession::FleetSession(Plan plan, const BackupStore& backups, const LanguageTexts& texts)
    : plan_(std::move(plan)), backups_(backups), texts_(texts) {}

void FleetSession::record(const RosterRow& row) {
    // A failed write that reached the radio counts too, since its memory has changed.
    if (row.result == FleetResult::Written || row.blocksWritten > 0) {
        written_.insert(row.fingerprint);
    }
    roster_.push_back(row);
}

bool FleetSession::allSucceeded() const {
    return !roster_.empty() &&
           std::all_of(roster_.begin(), roster_.end(), [](const RosterRow& row) { return row.succeeded(); });
}

} // namespace lowband
