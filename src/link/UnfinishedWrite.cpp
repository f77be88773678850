// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/UnfinishedWrite.h"

#include "files/DataFileError.h"
#include "link/LocalTime.h"
#include "settings/AppLocations.h"
#include "settings/IniFile.h"

#include <system_error>

namespace lowband {
namespace {

// Keeps a begun write as one section of an INI file. record builds the section from nothing and
// saves it over the file, load reads it back, and clear deletes the file. The port decides whether
// there is an entry at all, and a store with an empty path does nothing in any of the three.
constexpr const char* kSection = "write";

} // namespace

void UnfinishedWriteStore::record(const UnfinishedWrite& entry) const {
    if (!kept()) {
        return;
    }
    std::error_code error;
    // With the error code this does not throw on a filesystem error. The code is not looked at; a
    // failure is reported from the save below.
    std::filesystem::create_directories(file_.parent_path(), error);
    IniFile ini;
    try {
        ini.writeString(kSection, "port", entry.port);
        ini.writeString(kSection, "identification", entry.identification);
        ini.writeString(kSection, "backup", entry.backup.string());
        ini.writeString(kSection, "written", entry.written.string());
        ini.writeString(kSection, "started", entry.started);
        ini.save(file_);
    } catch (const IniFileError& e) {
        // Callers get the same exception type whether the file or one of its values is the cause.
        throw DataFileError(DataFileFailure::CannotCreate, file_, e.message());
    } catch (const std::invalid_argument& e) {
        // A name with a line break cannot be kept in the entry.
        throw DataFileError(DataFileFailure::WriteError, file_,
                            TextMessage::of("FileNamed", file_.string(), TextMessage::plain(e.what())));
    }
}

std::optional<UnfinishedWrite> UnfinishedWriteStore::load() const {
    if (!kept()) {
        return std::nullopt;
    }
    const IniFile ini = IniFile::loadOrEmpty(file_);
    UnfinishedWrite entry;
    entry.port = ini.readString(kSection, "port", "");
    // An absent key reads as the empty default, so a file without a port counts as no entry.
    if (entry.port.empty()) {
        return std::nullopt;
    }
    entry.identification = ini.readString(kSection, "identification", "");
    entry.backup = ini.readString(kSection, "backup", "");
    entry.written = ini.readString(kSection, "written", "");
    entry.started = ini.readString(kSection, "started", "");
    return entry;
}

void UnfinishedWriteStore::clear() const {
    if (kept()) {
        std::error_code error;
        // The error code keeps a failed removal from throwing; it is not reported either.
        std::filesystem::remove(file_, error);
    }
}

std::string UnfinishedWriteStore::now() {
    return localTimeText("%Y-%m-%d %H:%M:%S");
}

} // namespace lowband
