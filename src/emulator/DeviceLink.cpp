// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/DeviceLink.h"

#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace lowband {

// Keeps a symlink to a device path for as long as the object lives. The constructor puts it in
// place or throws, and the destructor takes it away.
DeviceLink::DeviceLink(std::filesystem::path link, std::filesystem::path target)
    : link_(std::move(link)), target_(std::move(target)) {
    std::error_code error;
    // symlink_status does not follow the link, so one whose target is gone still counts as a
    // symlink and can be replaced.
    const auto status = std::filesystem::symlink_status(link_, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_symlink(status)) {
        throw std::runtime_error("--link: \"" + link_.string() +
                                 "\" exists and is not a symlink; not replaced");
    }
    // A new link beside the old one, then renamed over it: never a moment without one.
    const std::filesystem::path temporary =
        link_.parent_path() / ("." + link_.filename().string() + ".new-" + std::to_string(::getpid()));
    std::filesystem::remove(temporary, error);
    std::filesystem::create_symlink(target_, temporary, error);
    if (!error) {
        std::filesystem::rename(temporary, link_, error);
    }
    if (error) {
        // A separate code, so that the cleanup does not overwrite the cause reported below.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("--link: cannot make \"" + link_.string() + "\" a symlink to " +
                                 target_.string() + ": " + error.message());
    }
}

DeviceLink::~DeviceLink() {
    std::error_code error;
    // A link that has since been pointed elsewhere stays.
    if (std::filesystem::read_symlink(link_, error) == target_) {
        std::filesystem::remove(link_, error);
    }
}

} // namespace lowband
