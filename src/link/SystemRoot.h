// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lowband {

// Where the connection checks read the system: sysfs, /proc, /etc and /dev
// under one folder. "/" is the running system; tests build small trees.
// Symbolic links inside the tree are followed by the kernel, so a tree's
// relative links behave as the system's do.
class SystemRoot {
public:
    explicit SystemRoot(std::filesystem::path root = "/") : root_(std::move(root)) {}

    // An absolute system path ("/sys/class/tty") inside the tree; a relative
    // one is left as it is (it names a file of the working folder).
    std::filesystem::path at(std::string_view systemPath) const;
    // The tree's path back as the system would name it ("/dev/ttyUSB0").
    std::string systemPath(const std::filesystem::path& inTree) const;

    // The file's text, or nothing when it cannot be read.
    std::optional<std::string> read(std::string_view systemPath) const;
    // Its first line, without the line end; sysfs attributes are one line.
    std::optional<std::string> readLine(std::string_view systemPath) const;
    // Where the link points, or nothing when it is no link.
    std::optional<std::string> linkTarget(std::string_view systemPath) const;

private:
    std::filesystem::path root_;
};

} // namespace lowband
