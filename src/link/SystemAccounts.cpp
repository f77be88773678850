// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SystemAccounts.h"

#include <algorithm>
#include <sstream>

namespace lowband {

namespace {

// Splits at each separator and keeps empty fields, so positions stay fixed: "a::b" gives three
// parts. Empty text gives none.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    // getline reports no empty field after a final separator. Without this, a group with no
    // members ("dialout:x:20:") would have three fields and fail the four-field check in
    // groupById.
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// Accepts decimal digits only. The check comes first because std::stoul would also take leading
// blanks, a sign or trailing text ("20abc" as 20).
std::optional<unsigned long> number(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // A string of digits can still be too large for unsigned long; std::stoul then throws, and the
    // text counts as no number.
    try {
        return std::stoul(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The fields of the first line of an /etc file whose third field is `id`.
std::optional<std::vector<std::string>> entryById(const SystemRoot& root, const char* file, unsigned long id,
                                                  std::size_t fieldCount) {
    const std::optional<std::string> text = root.read(file);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields = split(line, ':');
        // The size test must come first, and fieldCount must be at least 3, since fields[2] is
        // read next. An id that is not a number compares unequal to every id, so such a line is
        // passed over.
        if (fields.size() >= fieldCount && number(fields[2]) == id) {
            return fields;
        }
    }
    return std::nullopt;
}

} // namespace

// The effective group is tested separately, because the supplementary list need not contain it.
bool ProcessIdentity::hasGroup(gid_t gid) const {
    return group == gid || std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// Uid: and Gid: give real, effective, saved and file-system ids; access goes by the effective ones.
std::optional<ProcessIdentity> processIdentity(const SystemRoot& root) {
    const std::optional<std::string> status = root.read("/proc/self/status");
    if (!status) {
        return std::nullopt;
    }
    ProcessIdentity identity;
    bool user = false, group = false;
    std::istringstream lines(*status);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        std::vector<unsigned long> values;
        for (std::string value; fields >> value;) {
            // Words that are not numbers are dropped, so the values of other status lines do no
            // harm; the name decides which line is used.
            if (const auto n = number(value)) {
                values.push_back(*n);
            }
        }
        // The second value is the effective id: "Uid: 1000 0 0 0" gives user 0.
        if (name == "Uid:" && values.size() >= 2) {
            identity.user = static_cast<uid_t>(values[1]);
            user = true;
        } else if (name == "Gid:" && values.size() >= 2) {
            identity.group = static_cast<gid_t>(values[1]);
            group = true;
        } else if (name == "Groups:") {
            identity.groups.assign(values.begin(), values.end());
        }
    }
    // Both ids are required, as a default of 0 would pass for root. A missing Groups line only
    // leaves the list empty.
    if (!user || !group) {
        return std::nullopt;
    }
    return identity;
}

std::optional<GroupEntry> groupById(const SystemRoot& root, gid_t id) {
    const auto fields = entryById(root, "/etc/group", id, 4);
    if (!fields) {
        return std::nullopt;
    }
    GroupEntry entry{(*fields)[0], id, {}};
    // An empty member field splits into no parts, and the empty test drops gaps such as the one in
    // "a,,b".
    for (std::string& member : split((*fields)[3], ',')) {
        if (!member.empty()) {
            entry.members.push_back(std::move(member));
        }
    }
    return entry;
}

std::optional<UserEntry> userById(const SystemRoot& root, uid_t id) {
    // Four fields are enough here: the primary group is the fourth, and later ones are not read.
    const auto fields = entryById(root, "/etc/passwd", id, 4);
    if (!fields) {
        return std::nullopt;
    }
    return UserEntry{(*fields)[0], id, static_cast<gid_t>(number((*fields)[3]).value_or(0))};
}

} // namespace lowband
