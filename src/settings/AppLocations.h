// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// Where the desktop tool keeps setup.ini and finds its language files.
struct AppLocations {
    // The program's own folder, which its run-time libraries are found from;
    // empty when the locations were not made for a program.
    std::filesystem::path programDir;
    std::filesystem::path settingsFile;
    std::vector<std::filesystem::path> languageDirs; // searched in order
    // Where the backups go; empty: nowhere (there is no home to keep them in).
    std::filesystem::path backupsFolder;
    // The entry of a write that has not been reported; empty: none is kept.
    std::filesystem::path unfinishedWriteFile;

    // setup.ini beside the program when one is there (an unpacked, portable
    // copy), otherwise <configHome>/lowband/setup.ini. Language files beside
    // the program, then in <programDir>/../share/lowband (an installation,
    // wherever its prefix was moved), then in lowband/ of each data folder.
    // The backups beside the program for a portable copy (or when no data
    // home is known), otherwise in <dataHome>/lowband/backups; the
    // unfinished-write entry likewise beside the program or in
    // <stateHome>/lowband/.
    static AppLocations forProgram(const std::filesystem::path& programDir,
                                   const std::filesystem::path& configHome,
                                   const std::vector<std::filesystem::path>& dataDirs,
                                   const std::filesystem::path& dataHome,
                                   const std::filesystem::path& stateHome = {});

    // $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty
    // when neither is known. Arguments may be null (variable not set).
    static std::filesystem::path configHome(const char* xdgConfigHome, const char* home);
    // $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share;
    // empty when neither is known.
    static std::filesystem::path dataHome(const char* xdgDataHome, const char* home);
    // $XDG_STATE_HOME when it is an absolute path, else $HOME/.local/state;
    // empty when neither is known.
    static std::filesystem::path stateHome(const char* xdgStateHome, const char* home);


    // The absolute folders of $XDG_DATA_DIRS (a ":" list), in order; when it
    // is unset or names none, /usr/local/share and /usr/share.
    static std::vector<std::filesystem::path> dataDirs(const char* xdgDataDirs);

    // The same for the running program: its folder, the user's config and
    // data homes and data folders from the environment.
    static AppLocations forProgramInEnvironment(const std::filesystem::path& programDir);

    // The file "<name>.ini" in the first language folder that has it. A name
    // that could leave those folders (a "/" or "\", "..", a NUL) names no file,
    // and neither does a name no folder has: the texts' defaults apply then.
    std::optional<std::filesystem::path> languageFile(std::string_view languageName) const;

    // The language folders as a message names them: "A or B or C".
    std::string languageDirsText() const;
};

} // namespace lowband
