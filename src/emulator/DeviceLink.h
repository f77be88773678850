// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace lowband {

// A symlink to the pty under a fixed name, for tools that are configured with
// a device path. It replaces a stale symlink but never another kind of file,
// and is removed again when it goes, if it still points at the pty.
class DeviceLink {
public:
    // Throws std::runtime_error naming the path and the cause.
    DeviceLink(std::filesystem::path link, std::filesystem::path target);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

private:
    std::filesystem::path link_;
    std::filesystem::path target_;
};

} // namespace lowband
