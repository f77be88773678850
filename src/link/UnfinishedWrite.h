// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lowband {

// A write into the radio that has begun and not yet been reported: what the
// next start needs to put the radio back when the program died during it.
struct UnfinishedWrite {
    std::string port;              // the device written to
    std::string identification;    // the radio's identification in hexadecimal, when it was read
    std::filesystem::path backup;  // the radio's memory before the write; empty when none was taken
    std::filesystem::path written; // the file written; empty for the window's channels
    std::string started;           // "2026-12-25 17:30:00", local time

    bool operator==(const UnfinishedWrite&) const = default;
};

// The one unfinished-write entry, a small INI file kept through the safe
// writer so that a crash while it is written leaves the old entry whole.
class UnfinishedWriteStore {
public:
    explicit UnfinishedWriteStore(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }
    // False for a store without a file: nothing is recorded.
    bool kept() const { return !file_.empty(); }

    // Writes the entry, creating its folder. Throws DataFileError naming the file.
    void record(const UnfinishedWrite& entry) const;
    // The entry, when there is one that names a port.
    std::optional<UnfinishedWrite> load() const;
    // Removes the entry; a missing one is no fault.
    void clear() const;

    // The local time now as `started` holds it.
    static std::string now();

private:
    std::filesystem::path file_;
};

} // namespace lowband
