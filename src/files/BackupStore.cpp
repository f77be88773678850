// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/BackupStore.h"

#include "files/ChannelDataFile.h"
#include "radio/Bands.h"
#include "radio/ImageTransfer.h"
#include "settings/AppLocations.h"
#include "settings/SafeFileWriter.h"

#include <algorithm>
#include <chrono>
#include <regex>
#include <system_error>

namespace lowband {
namespace {

// <prefix><date>_<time>_<band>[_<fingerprint>][-<n>].dat
const std::regex& backupNamePattern() {
    // Built on the first call and then reused. For
    // "before-write_2026-12-23_171203_M3_7F3A-91C2-2.dat" the groups are the prefix
    // "before-write_", the date, 17, 12, 03, "M3", "7F3A-91C2" and "2". It must accept whatever
    // fileName and save produce, or list would leave those backups out.
    static const std::regex pattern(
        R"(^(.*?)(\d{4}-\d{2}-\d{2})_(\d{2})(\d{2})(\d{2})_([A-Za-z0-9]+)(?:_([0-9A-F]{4}-[0-9A-F]{4}))?(?:-(\d+))?\.dat$)");
    return pattern;
}

// Empty when the band code is unknown. fileName then writes "unknown", while list passes the empty
// name on.
std::string bandName(const RadioImage& image) {
    const std::optional<int> band = bandIndexFromCode(image[RadioImage::kBandCodeAddress]);
    return band ? std::string(bandAt(*band).name) : std::string();
}

// Counts by laying the image out as the screen table and looking for rows with receive text, so
// the number agrees with what showImage puts there.
int programmedChannels(const RadioImage& image) {
    ScreenModel screen;
    showImage(image, screen);
    int count = 0;
    for (int row = 1; row < ChannelTable::kRows; ++row) {
        count += screen.table.cell(ChannelTable::kRx, row).empty() ? 0 : 1;
    }
    return count;
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& cause) {
    throw DataFileError(
        DataFileFailure::CannotCreate, path,
        TextMessage::of("FileNamed", path.string(), TextMessage::of("BackupNotStored", cause)));
}

// A temporary of the safe writer this old was left by a process that died
// while writing; none still writing is that slow.
constexpr auto kStaleTemporaryAge = std::chrono::hours(24);

void removeIfStaleTemporary(const std::filesystem::directory_entry& item) {
    std::error_code error;
    if (!SafeFileWriter::isTemporaryName(item.path().filename().string()) || !item.is_regular_file(error)) {
        return;
    }
    const auto written = item.last_write_time(error);
    // A file whose time cannot be read is kept, and so is one dated in the future, whose age comes
    // out negative. A failed removal is ignored, and a later listing tries again.
    if (!error && std::filesystem::file_time_type::clock::now() - written > kStaleTemporaryAge) {
        std::filesystem::remove(item.path(), error);
    }
}

struct ListedBackup {
    BackupEntry entry;
    std::string order; // taken, then the sequence number, both sortable as text
};

} // namespace

// A read backup of band M3 with fingerprint 7F3A-91C2 becomes
// "2026-12-23_171203_M3_7F3A-91C2.dat". A fingerprint of another shape would give a name that
// backupNamePattern does not match.
std::string BackupStore::fileName(const RadioImage& image, BackupKind kind, const std::tm& localTime,
                                  const std::string& fingerprint) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &localTime);
    const std::string band = bandName(image);
    return std::string(kind.prefix) + stamp + "_" + (band.empty() ? "unknown" : band) +
           (fingerprint.empty() ? "" : "_" + fingerprint) + ".dat";
}

std::filesystem::path BackupStore::save(const RadioImage& image, BackupKind kind, const std::tm& localTime,
                                        const std::string& fingerprint) const {
    // Without this check the joined path would be the bare file name, which means the current
    // directory.
    if (folder_.empty()) {
        throw DataFileError(DataFileFailure::CannotCreate, folder_,
                            TextMessage::of("BackupNotStored", TextMessage::of("BackupNoFolder")));
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        fail(folder_, error.message());
    }
    const std::string name = fileName(image, kind, localTime, fingerprint);
    // Drops the four characters of ".dat" so that a sequence number can go before them.
    const std::string stem = name.substr(0, name.size() - 4);
    std::filesystem::path file = folder_ / name;
    try {
        // Named only when whole: a process killed on the way leaves no backup that is none.
        SafeFileWriter writer = SafeFileWriter::newFileIn(folder_);
        writer.write(ChannelDataFile::encode(image));
        // The commit itself tells whether the name is taken, which leaves no gap between a check
        // and the naming. The data is written once and only the name is retried: first the plain
        // name, then "-2", then "-3", each built from the stem so that suffixes do not pile up.
        for (int sequence = 2; !writer.commitAsNew(file); ++sequence) {
            file = folder_ / (stem + "-" + std::to_string(sequence) + ".dat");
        }
    } catch (const FileError& failure) {
        throw DataFileError::from(failure);
    }
    return file;
}

std::filesystem::path BackupStore::save(const RadioImage& image, BackupKind kind,
                                        const std::string& fingerprint) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return save(image, kind, local, fingerprint);
}

std::vector<BackupEntry> BackupStore::list() const {
    std::vector<ListedBackup> found;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& item : std::filesystem::directory_iterator(folder_, error)) {
        // Runs before the name is matched, so listing also deletes old temporaries although the
        // method is const.
        removeIfStaleTemporary(item);
        const std::string name = item.path().filename().string();
        std::smatch parts;
        if (!item.is_regular_file(error) || !std::regex_match(name, parts, backupNamePattern())) {
            continue;
        }
        ListedBackup listed;
        listed.entry.file = item.path();
        listed.entry.kindPrefix = parts[1];
        listed.entry.taken =
            parts[2].str() + " " + parts[3].str() + ":" + parts[4].str() + ":" + parts[5].str();
        // An optional group that did not match converts to an empty string.
        listed.entry.fingerprint = parts[7];
        try {
            const RadioImage image = ChannelDataFile::load(item.path());
            listed.entry.band = bandName(image);
            listed.entry.programmedChannels = programmedChannels(image);
        } catch (const DataFileError&) {
            continue; // a name alone is no backup: nothing could be restored from it
        }
        // A name without a suffix is the first of its second, so it counts as 1; save starts its
        // suffixes at 2.
        const std::string sequence = parts[8].matched ? parts[8].str() : "1";
        // Padding to ten digits makes text order follow number order: "2" becomes "0000000002" and
        // sorts below "0000000010", where plain "2" would sort above "10". The min keeps the
        // subtraction from wrapping for longer numbers.
        listed.order =
            listed.entry.taken + std::string(10 - std::min<std::size_t>(sequence.size(), 10), '0') + sequence;
        found.push_back(std::move(listed));
    }
    std::sort(found.begin(), found.end(), [](const ListedBackup& a, const ListedBackup& b) {
        // Larger keys come first, which puts the newest on top. Backups of different kinds from
        // the same second can share a key, and the path then settles their order.
        return a.order != b.order ? a.order > b.order : a.entry.file > b.entry.file;
    });
    std::vector<BackupEntry> entries;
    for (ListedBackup& listed : found) {
        entries.push_back(std::move(listed.entry));
    }
    return entries;
}

std::vector<BackupEntry> BackupStore::list(BackupKind kind) const {
    std::vector<BackupEntry> entries = list();
    // Compares the whole prefix, so the empty one of a read backup selects only files without a
    // prefix, not all of them. The order from list() is kept.
    std::erase_if(entries, [kind](const BackupEntry& entry) { return entry.kindPrefix != kind.prefix; });
    return entries;
}

} // namespace lowband
