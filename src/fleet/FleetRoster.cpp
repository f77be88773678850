// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/FleetRoster.h"

#include "files/CsvText.h"
#include "settings/SafeFileWriter.h"

#include <ctime>

namespace lowband {

// Puts roster rows into words and into a CSV file. describeResult() gives the wording that each
// CSV line uses, rosterCsv() builds the whole text in memory, and saveRoster() writes all of it
// each time instead of appending. newRosterFile() only makes up a name from the local time and
// creates nothing.
std::string describeResult(const RosterRow& row, const LanguageTexts& texts) {
    switch (row.result) {
    case FleetResult::Written:
        return texts.text(row.verified ? "FleetWrittenVerified" : "FleetWritten");
    case FleetResult::RefusedBand:
        return texts.text(TextMessage::of("FleetRefusedBand", row.band));
    case FleetResult::RefusedAgain:
        return texts.text("FleetRefusedAgain");
    case FleetResult::RefusedNoIdentity:
        return texts.text("FleetRefusedNoIdentity");
    // Failed leaves the switch for the longer wording below. Without a default case the compiler
    // can warn when a new result is not handled.
    case FleetResult::Failed:
        break;
    }
    // With 17 blocks written and a cause, the text is the one for block 17, then ": " and the
    // cause. With 0 blocks the general failure text is used.
    const std::string failed =
        row.blocksWritten > 0
            ? texts.text(TextMessage::of("FleetFailedAtBlock", std::to_string(row.blocksWritten)))
            : texts.text("FleetFailed");
    return row.detail.empty() ? failed : failed + ": " + row.detail;
}

std::string rosterCsv(const std::vector<RosterRow>& rows, const LanguageTexts& texts) {
    std::string csv =
        csvLine({texts.text("RosterTime"), texts.text("RosterPort"), texts.text("RosterFingerprint"),
                 texts.text("RosterIdentification"), texts.text("RosterBand"), texts.text("RosterPlanFile"),
                 texts.text("RosterPlanSha256"), texts.text("RosterBackupFile"), texts.text("RosterResult"),
                 texts.text("RosterBlocksWritten"), texts.text("RosterVerified")});
    for (const RosterRow& row : rows) {
        // The cells must stay in the order of the header's titles, as nothing else ties them
        // together. The failure detail has no column and travels inside the result.
        csv +=
            csvLine({row.time, row.port, row.fingerprint, row.identification, row.band, row.planFile,
                     row.planSha256, row.backupFile, describeResult(row, texts),
                     std::to_string(row.blocksWritten), texts.text(row.verified ? "RosterYes" : "RosterNo")});
    }
    return csv;
}

void saveRoster(const std::filesystem::path& file, const std::vector<RosterRow>& rows,
                const LanguageTexts& texts) {
    SafeFileWriter::writeFile(file, rosterCsv(rows, texts));
}

std::filesystem::path newRosterFile(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A stamp such as "2026-12-25_182003" takes 17 characters and the closing null, well within
    // 32.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    return folder / (std::string("fleet_") + stamp + ".csv");
}

} // namespace lowband
