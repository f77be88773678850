// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include <system_error>

namespace lowband {

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {
    reread();
}

void SettingsFile::reread() {
    try {
        ini_.reload(path_);
        problem_.reset();
    } catch (const IniFileError& error) {
        ini_ = IniFile();
        problem_ = error;
    }
}

void SettingsFile::change(const std::function<void(IniFile&)>& edit) {
    IniFile settings = IniFile::load(path_);
    edit(settings);
    std::error_code ignored; // a folder that cannot be made shows as the save's failure
    std::filesystem::create_directories(path_.parent_path(), ignored);
    settings.save(path_);
    ini_ = std::move(settings);
    problem_.reset();
}

} // namespace lowband
