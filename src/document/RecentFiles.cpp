// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/RecentFiles.h"

#include "settings/IniFile.h"

#include <algorithm>
#include <stdexcept>

namespace lowband {
namespace {

// Keeps a list of file names without duplicates, the latest added first, and carries it to and
// from numbered settings keys, slot 0 being File1. load and store walk the same kLimit slots, so
// the order survives a round trip.
std::string keyOf(std::size_t slot) {
    return "File" + std::to_string(slot + 1);
}

} // namespace

RecentFiles RecentFiles::load(const IniFile& settings) {
    RecentFiles recent;
    for (std::size_t slot = 0; slot < kLimit; ++slot) {
        const std::string file = settings.readString(kSection, keyOf(slot), "");
        // Empty slots and repeats are skipped, which closes gaps: File1 and File3 alone load as
        // the first two entries.
        if (!file.empty() &&
            std::find(recent.files_.begin(), recent.files_.end(), file) == recent.files_.end()) {
            recent.files_.push_back(file);
        }
    }
    return recent;
}

void RecentFiles::store(IniFile& settings) const {
    for (std::size_t slot = 0; slot < kLimit; ++slot) {
        // Unused slots are written empty, or a removed name would come back at the next load.
        settings.writeString(kSection, keyOf(slot), slot < files_.size() ? files_[slot] : std::string());
    }
}

void RecentFiles::add(const std::string& file) {
    // Only a name that setup.ini gives back as it was (no line break, no
    // surrounding blanks or quotes) is kept.
    IniFile probe;
    try {
        probe.writeString(kSection, "File", file);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (file.empty() || probe.readString(kSection, "File", "") != file) {
        return;
    }
    // A name already listed moves to the front instead of appearing twice.
    remove(file);
    files_.insert(files_.begin(), file);
    if (files_.size() > kLimit) {
        files_.resize(kLimit);
    }
}

void RecentFiles::remove(const std::string& file) {
    std::erase(files_, file);
}

} // namespace lowband
