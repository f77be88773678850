// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SystemRoot.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lowband {

// Who this process is, from /proc/self/status: its effective user and group
// and the groups its login was given.
struct ProcessIdentity {
    uid_t user = 0;
    gid_t group = 0;
    std::vector<gid_t> groups;

    bool hasGroup(gid_t gid) const;
};

// A line of /etc/group.
struct GroupEntry {
    std::string name;
    gid_t id = 0;
    std::vector<std::string> members;
};

// A line of /etc/passwd.
struct UserEntry {
    std::string name;
    uid_t id = 0;
    gid_t group = 0; // the primary group
};

std::optional<ProcessIdentity> processIdentity(const SystemRoot& root);
std::optional<GroupEntry> groupById(const SystemRoot& root, gid_t id);
std::optional<UserEntry> userById(const SystemRoot& root, uid_t id);

} // namespace lowband
