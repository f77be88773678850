// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/BackupStore.h"
#include "fleet/FleetRoster.h"
#include "radio/RadioImage.h"
#include "settings/LanguageTexts.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace lowband {

// One channel plan programmed into many radios: the plan and its file, where
// the backups go, the radios written so far (by fingerprint) and the roster.
// Radios on several ports may run at once (FleetRadio); each adds its row.
class FleetSession {
public:
    struct Plan {
        RadioImage image;           // as the write sends it: built from the channel screen
        std::filesystem::path file; // empty for the window's unsaved channels
        std::string sha256;         // of the file's bytes; empty without a file
        bool wholeImage = false;    // send the plan's blocks 0..122 as they are
    };

    FleetSession(Plan plan, const BackupStore& backups, const LanguageTexts& texts);

    const Plan& plan() const { return plan_; }
    const BackupStore& backups() const { return backups_; }
    const LanguageTexts& texts() const { return texts_; }

    // A radio of this fingerprint was written in this session.
    bool written(const std::string& fingerprint) const { return written_.contains(fingerprint); }
    // The row goes into the roster; a written radio's fingerprint is remembered.
    void record(const RosterRow& row);

    const std::vector<RosterRow>& roster() const { return roster_; }
    // Every radio so far written and read back equal, and at least one.
    bool allSucceeded() const;

private:
    Plan plan_;
    const BackupStore& backups_;
    const LanguageTexts& texts_;
    std::set<std::string> written_;
    std::vector<RosterRow> roster_;
};

} // namespace lowband
