// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/LanguageTexts.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lowband {

// How one radio of a fleet ended.
enum class FleetResult {
    Written,           // written and read back equal
    RefusedBand,       // set for another band than the plan
    RefusedAgain,      // written before in this session, and not to be written again
    RefusedNoIdentity, // identified with FF: no backup, so no memory to keep
    Failed,            // the read, the write or the read back failed; see blocksWritten
};

// One radio of a fleet, as the roster lists it.
struct RosterRow {
    std::string time; // "2026-12-25 18:20:03", local time, when the radio was done
    std::string port;
    std::string fingerprint;    // "7F3A-91C2"; empty when the radio was never read
    std::string identification; // "50 4C 42 ...", spaced hex
    std::string band;           // the radio's band ("M1"), from its memory
    std::string planFile;
    std::string planSha256;
    std::string backupFile;
    FleetResult result = FleetResult::Failed;
    std::string detail;    // the cause of a failure, in the language in force
    int blocksWritten = 0; // the write's blocks the radio acknowledged (0..123)
    bool verified = false;

    bool succeeded() const { return result == FleetResult::Written && verified; }
};

// The roster as a CSV a spreadsheet opens: a header, then one line per radio.
// The header and the result read in the language in force.
std::string rosterCsv(const std::vector<RosterRow>& rows, const LanguageTexts& texts);

// The result as the roster and the bench dialog name it ("failed at block 17: ...").
std::string describeResult(const RosterRow& row, const LanguageTexts& texts);

// Writes the roster through the safe writer. Throws FileError naming the file and the cause.
void saveRoster(const std::filesystem::path& file, const std::vector<RosterRow>& rows,
                const LanguageTexts& texts);

// The roster of a session begun now, in `folder` (beside the backups):
// "fleet_2026-12-25_182003.csv".
std::filesystem::path newRosterFile(const std::filesystem::path& folder);

} // namespace lowband
