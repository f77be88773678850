// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/ServiceRecordStore.h"

#include "settings/FileError.h"
#include "settings/SafeFileReader.h"
#include "settings/SafeFileWriter.h"
#include "testmode/ServiceRecordJson.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace lowband {

namespace {

// The size limit, 4 MiB, that find passes on when it reads a record.
constexpr std::size_t kMaxRecordSize = 4 * 1024 * 1024;
// Includes the dot, as path::extension() does, so list can compare the two directly and find can
// cut off exactly this many characters.
constexpr std::string_view kExtension = ".json";

// Creates `path` empty unless it exists: the name is then this session's.
bool reserve(const std::filesystem::path& path) {
    // O_CREAT together with O_EXCL makes the test for the name and its creation a single step, so
    // two running programs cannot both take the same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Only a taken name may return false. save answers false by trying the next number, so
        // reporting, say, a folder without write permission this way would keep its loop going
        // forever.
        if (errno == EEXIST) {
            return false;
        }
        throw FileError(FileFailure::CannotCreate, path, systemErrorText(errno));
    }
    ::close(fd);
    return true;
}

// "2026-12-25T17:42:05Z" -> "2026-12-25_174205".
std::string fileTime(const std::string& started) {
    std::string out;
    for (const char c : started) {
        if (c == 'T') {
            out += '_';
        } else if (c != ':' && c != 'Z') {
            out += c;
        }
    }
    return out;
}

// Comparing the texts gives the order in time as long as the times have the fixed-width form
// "2026-12-25T17:42:05Z", largest unit first. Sessions that started in the same second are ordered
// by id, which keeps the result independent of the input order.
bool newerFirst(const ServiceSession& a, const ServiceSession& b) {
    return a.started != b.started ? a.started > b.started : a.id > b.id;
}

// One name per radio: every fingerprint leads to the first one seen of its group.
class RadioGroups {
public:
    // A fingerprint not seen before becomes its own root. Otherwise the chain is followed to its
    // end and the entry is pointed straight at the root, which shortens later lookups. The
    // recursion ends because join links only two different roots, so no circle can form.
    std::string root(const std::string& fingerprint) {
        auto found = parent_.try_emplace(fingerprint, fingerprint).first;
        if (found->second != fingerprint) {
            found->second = root(found->second);
        }
        return found->second;
    }
    // Puts the whole group of b under the root of a. After join(B, C) and then join(A, B), C leads
    // to B and B to A, so root(C) is A and all three count as one radio.
    void join(const std::string& a, const std::string& b) {
        const std::string ra = root(a);
        const std::string rb = root(b);
        if (ra != rb) {
            parent_[rb] = ra;
        }
    }

private:
    std::map<std::string, std::string> parent_;
};

} // namespace

// A backups folder "/data/backups" gives "/data/service". The test for an empty path is needed
// because the expression would otherwise yield the relative path "service", a folder in the
// current directory.
std::filesystem::path ServiceRecordStore::folderBeside(const std::filesystem::path& backupsFolder) {
    return backupsFolder.empty() ? std::filesystem::path() : backupsFolder.parent_path() / "service";
}

// Writes the complete record each time. The first call also fills in session.id, so the caller
// must keep this same session object for later calls, or they would start another file.
void ServiceRecordStore::save(ServiceSession& session) const {
    std::error_code error;
    // An existing folder is not an error here, so this can run before every save.
    std::filesystem::create_directories(folder_, error);
    if (error) {
        throw FileError(FileFailure::CannotCreate, folder_, TextMessage::plain(error.message()));
    }
    if (session.id.empty()) {
        const std::string stem = fileTime(session.started) + "_" + session.fingerprint;
        std::string id = stem;
        // Tries the plain stem first and appends "-2", "-3" and so on only while the name is
        // taken. reserve leaves an empty file behind, which holds the name until the record is
        // written below.
        for (int sequence = 2; !reserve(folder_ / (id + std::string(kExtension))); ++sequence) {
            id = stem + "-" + std::to_string(sequence);
        }
        session.id = id;
    }
    SafeFileWriter::writeFile(folder_ / (session.id + std::string(kExtension)), serviceRecordJson(session));
}

std::vector<ServiceSession> ServiceRecordStore::list(std::vector<ServiceRecordProblem>* problems) const {
    std::vector<ServiceSession> sessions;
    std::error_code error;
    // With the error code passed in, a folder that does not exist yet gives an empty list instead
    // of an exception.
    for (const auto& item : std::filesystem::directory_iterator(folder_, error)) {
        if (item.path().extension() != kExtension || !item.is_regular_file(error)) {
            continue;
        }
        std::string problem;
        if (std::optional<ServiceSession> session = find(item.path().stem().string(), problem)) {
            sessions.push_back(std::move(*session));
        } else if (problems != nullptr) {
            problems->push_back({item.path(), problem});
        }
    }
    std::sort(sessions.begin(), sessions.end(), newerFirst);
    return sessions;
}

// Accepts both "x" and "x.json". Each way of failing fills `problem` and returns nothing, so list
// can go on with the next file.
std::optional<ServiceSession> ServiceRecordStore::find(const std::string& id, std::string& problem) const {
    std::string stem = id;
    if (stem.ends_with(kExtension)) {
        stem.resize(stem.size() - kExtension.size());
    }
    // An id names a file of this folder, nothing outside it.
    if (stem.empty() || stem.find('/') != std::string::npos || stem == "." || stem == "..") {
        problem = "no service record \"" + id + "\"";
        return std::nullopt;
    }
    const std::filesystem::path file = folder_ / (stem + std::string(kExtension));
    std::vector<std::uint8_t> bytes;
    try {
        bytes = SafeFileReader::readWhole(file, kMaxRecordSize);
    } catch (const FileError& e) {
        problem = e.what();
        return std::nullopt;
    }
    std::optional<ServiceSession> session = readServiceRecordJson(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), problem);
    if (!session) {
        problem = file.string() + ": " + problem;
        return std::nullopt;
    }
    // The file's name is the id the store knows it by.
    session->id = stem;
    return session;
}

std::vector<ServiceRadio> serviceRadios(const std::vector<ServiceSession>& sessions) {
    std::vector<ServiceSession> ordered = sessions;
    std::sort(ordered.begin(), ordered.end(), newerFirst);
    RadioGroups groups;
    // All sessions are joined before any is placed, because an older session further down may
    // still merge two groups and change their root.
    for (const ServiceSession& session : ordered) {
        groups.join(session.fingerprint, session.finalFingerprint());
    }
    std::vector<ServiceRadio> radios;
    std::map<std::string, std::size_t> radioOf;
    for (const ServiceSession& session : ordered) {
        // radios.size() is the index the radio will get if it is new; for a known root try_emplace
        // keeps the index already stored.
        const auto [found, added] = radioOf.try_emplace(groups.root(session.fingerprint), radios.size());
        if (added) {
            // The sessions come newest first, so the one that creates the entry supplies the
            // radio's latest fingerprint. The same order puts the radios and the sessions within
            // each in newest-first order.
            radios.push_back({session.finalFingerprint(), {}});
        }
        radios[found->second].sessions.push_back(session);
    }
    return radios;
}

// Compares the fingerprint with each session's own two and does not follow chains as serviceRadios
// does. The sessions may come in any order, since the newest match is kept along the way.
std::optional<ServiceSession> lastServiceOf(const std::vector<ServiceSession>& sessions,
                                            const std::string& fingerprint, const std::string& exceptId) {
    std::optional<ServiceSession> last;
    for (const ServiceSession& session : sessions) {
        if (session.id != exceptId &&
            (session.fingerprint == fingerprint || session.finalFingerprint() == fingerprint) &&
            (!last || newerFirst(session, *last))) {
            last = session;
        }
    }
    return last;
}

} // namespace lowband
