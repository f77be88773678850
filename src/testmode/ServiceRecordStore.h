// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testmode/ServiceSession.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lowband {

// The sessions of one radio: a radio is known by the fingerprints it had at
// the entry and at the end of each session, so the sessions that share one
// belong together even though each alignment changes the fingerprint.
struct ServiceRadio {
    std::string fingerprint;              // the newest session's final fingerprint
    std::vector<ServiceSession> sessions; // newest first
};

// A record that could not be read, and why.
struct ServiceRecordProblem {
    std::filesystem::path file;
    std::string cause;
};

// Service records as JSON files in one folder, "<id>.json", written through
// the safe writer.
class ServiceRecordStore {
public:
    explicit ServiceRecordStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // "service" beside the backups folder: under the data home for an
    // installation, beside the program for a portable copy. Empty (no place
    // for records) when there is no backups folder.
    static std::filesystem::path folderBeside(const std::filesystem::path& backupsFolder);

    const std::filesystem::path& folder() const { return folder_; }

    // Stores the session as it is now; a session without an id gets one,
    // "<started>_<fingerprint>" with "-2", "-3" ... when that is taken.
    // Throws FileError naming the file or the folder and the cause.
    void save(ServiceSession& session) const;

    // Every record, newest first; files that are no record go into `problems`.
    std::vector<ServiceSession> list(std::vector<ServiceRecordProblem>* problems = nullptr) const;
    // The record with this id (or file name); nothing when there is none.
    std::optional<ServiceSession> find(const std::string& id, std::string& problem) const;

private:
    std::filesystem::path folder_;
};

// The sessions, newest first, grouped by radio; radios with the newest session first.
std::vector<ServiceRadio> serviceRadios(const std::vector<ServiceSession>& sessions);
// The newest session of the radio that has `fingerprint` now (at a session's
// entry or end), other than `exceptId`.
std::optional<ServiceSession> lastServiceOf(const std::vector<ServiceSession>& sessions,
                                            const std::string& fingerprint, const std::string& exceptId);

} // namespace lowband
