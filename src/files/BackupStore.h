// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// What a backup was taken for. Its prefix starts the file name, so that
// backups of several kinds can share one folder and still be told apart; a
// read backup has none ("2026-12-23_171203_M3.dat").
struct BackupKind {
    std::string_view prefix;

    bool operator==(const BackupKind&) const = default;
};

inline constexpr BackupKind kReadBackup{""};
// The radio's memory read just before a write, so that the write can be undone.
inline constexpr BackupKind kWriteBackup{"before-write_"};

// One backup file, as the Backups list shows it.
struct BackupEntry {
    std::filesystem::path file;
    std::string kindPrefix;  // the BackupKind's prefix
    std::string taken;       // "2026-12-23 17:12:03", local time, from the file name
    std::string band;        // "M3" from the image; empty when the image names no band
    std::string fingerprint; // the radio's ("7F3A-91C2"), from the file name; empty when it has none
    int programmedChannels = 0; // channels with a receive frequency
};

// Channel data files kept in one folder, named after the local date and time
// they were taken and the image's band, never overwritten.
class BackupStore {
public:
    // An empty folder is none: every save fails, saying so, and the list is empty.
    explicit BackupStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // Stores the image as a channel data file named
    // <prefix><YYYY-MM-DD>_<HHMMSS>_<band>[_<fingerprint>].dat, with "-2",
    // "-3" ... before ".dat" when that name is taken; creates the folder.
    // Returns the file. Throws DataFileError naming the file or the folder
    // and the cause.
    std::filesystem::path save(const RadioImage& image, BackupKind kind, const std::tm& localTime,
                               const std::string& fingerprint = {}) const;
    std::filesystem::path save(const RadioImage& image, BackupKind kind,
                               const std::string& fingerprint = {}) const;

    // The backups in the folder, newest first (of one kind, or of all);
    // files of other names, and files that are no whole channel data file,
    // are not backups and are left out. Temporaries a killed write left there
    // over a day ago are removed. A missing folder has none.
    std::vector<BackupEntry> list() const;
    std::vector<BackupEntry> list(BackupKind kind) const;

    // The file name a backup taken at `localTime` gets before any "-2".
    static std::string fileName(const RadioImage& image, BackupKind kind, const std::tm& localTime,
                                const std::string& fingerprint = {});

private:
    std::filesystem::path folder_;
};

} // namespace lowband
