// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/IniFile.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace lowband {

// setup.ini as the program last read or wrote it, one reading shared by every
// part that keeps a setting there: the file is read once at start-up and again
// only when asked (as each exchange starts), not once per part or question.
class SettingsFile {
public:
    // Reads the file; one that cannot be read leaves an empty reading and the
    // reason in problem().
    explicit SettingsFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    // The reading: empty when the file is missing or could not be read.
    const IniFile& ini() const { return ini_; }
    // Why the last reading failed, naming the file; none when it was read.
    const std::optional<IniFileError>& problem() const { return problem_; }

    // Reads the file again; indexed again only when its bytes changed.
    void reread();
    // The file as it is now (so that no change made to it meanwhile is lost),
    // changed by `edit` and written back; that becomes the reading. Throws
    // IniFileError naming the file when it cannot be read or written, the
    // reading then as it was.
    void change(const std::function<void(IniFile&)>& edit);

private:
    std::filesystem::path path_;
    IniFile ini_;
    std::optional<IniFileError> problem_;
};

} // namespace lowband
