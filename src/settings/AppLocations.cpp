// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/AppLocations.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

namespace lowband {
namespace {

// An XDG base folder: the variable when it is an absolute path, else the
// usual place under $HOME; empty when neither is known.
std::filesystem::path userFolder(const char* variable, const char* home, const char* underHome) {
    // An unset, empty or relative variable falls through to $HOME: an empty path is not absolute,
    // so "" is treated like null.
    if (variable != nullptr && std::filesystem::path(variable).is_absolute()) {
        return variable;
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / underHome;
    }
    return {};
}

} // namespace

// The only thing looked for on disk is setup.ini beside the program; the folders returned may not
// exist, and none is created here.
AppLocations AppLocations::forProgram(const std::filesystem::path& programDir,
                                      const std::filesystem::path& configHome,
                                      const std::vector<std::filesystem::path>& dataDirs,
                                      const std::filesystem::path& dataHome,
                                      const std::filesystem::path& stateHome) {
    AppLocations locations;
    locations.programDir = programDir;
    std::filesystem::path beside = programDir / "setup.ini";
    // With an error code the test does not throw: a setup.ini that is missing or cannot be
    // examined makes `portable` false.
    std::error_code error;
    // A portable copy has its setup.ini beside it; only such a copy keeps its
    // data there. An installed program's folder is no place for it (as root it
    // is the system's), so without a home there is nowhere (empty).
    const bool portable = std::filesystem::is_regular_file(beside, error);
    // The condition groups as (portable || configHome.empty()), so without a config home the path
    // beside the program is chosen even when no file is there.
    locations.settingsFile = portable || configHome.empty() ? beside : configHome / "lowband" / "setup.ini";
    const auto dataFolder = [&](const std::filesystem::path& home, const char* name) {
        // A portable copy wins over a known home; with neither, the path is empty, unlike
        // settingsFile, which falls back to the program's folder.
        return portable ? programDir / name : home.empty() ? std::filesystem::path() : home / "lowband" / name;
    };
    locations.backupsFolder = dataFolder(dataHome, "backups");
    locations.unfinishedWriteFile = dataFolder(stateHome, "unfinished-write.ini");
    auto addLanguageDir = [&locations](const std::filesystem::path& dir) {
        // Normalised before comparing, so two spellings give one entry: for a program in /usr/bin,
        // /usr/bin/../share/lowband becomes /usr/share/lowband, and the same folder from dataDirs
        // is not added again. This works on the text alone; symbolic links are not resolved.
        const std::filesystem::path normal = dir.lexically_normal();
        if (std::find(locations.languageDirs.begin(), locations.languageDirs.end(), normal) ==
            locations.languageDirs.end()) {
            locations.languageDirs.push_back(normal);
        }
    };
    addLanguageDir(programDir);
    addLanguageDir(programDir / ".." / "share" / "lowband");
    for (const std::filesystem::path& dataDir : dataDirs) {
        addLanguageDir(dataDir / "lowband");
    }
    return locations;
}

AppLocations AppLocations::forProgramInEnvironment(const std::filesystem::path& programDir) {
    return forProgram(programDir, configHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                      dataDirs(std::getenv("XDG_DATA_DIRS")),
                      dataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                      stateHome(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
}

std::filesystem::path AppLocations::dataHome(const char* xdgDataHome, const char* home) {
    return userFolder(xdgDataHome, home, ".local/share");
}

std::filesystem::path AppLocations::stateHome(const char* xdgStateHome, const char* home) {
    return userFolder(xdgStateHome, home, ".local/state");
}

std::filesystem::path AppLocations::configHome(const char* xdgConfigHome, const char* home) {
    return userFolder(xdgConfigHome, home, ".config");
}

std::vector<std::filesystem::path> AppLocations::dataDirs(const char* xdgDataDirs) {
    std::vector<std::filesystem::path> dirs;
    std::string_view list = xdgDataDirs != nullptr ? xdgDataDirs : "";
    while (!list.empty()) {
        // Without a further colon find() gives npos, which min() turns into the length, so the
        // last item is the whole rest.
        const std::size_t colon = std::min(list.find(':'), list.size());
        const std::filesystem::path dir(list.substr(0, colon));
        if (dir.is_absolute()) {
            dirs.push_back(dir);
        }
        // The clamp keeps the last item from removing one character more than is left. "/a:rel:/b"
        // shrinks to "rel:/b", then "/b", then nothing, and yields /a and /b.
        list.remove_prefix(std::min(colon + 1, list.size()));
    }
    if (dirs.empty()) {
        dirs = {"/usr/local/share", "/usr/share"};
    }
    return dirs;
}

std::string AppLocations::languageDirsText() const {
    std::string text;
    for (const std::filesystem::path& dir : languageDirs) {
        text += (text.empty() ? "" : " or ") + dir.string();
    }
    return text;
}

std::optional<std::filesystem::path> AppLocations::languageFile(std::string_view languageName) const {
    // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before
    // it. Two dots are refused anywhere, so "a..b" names no file either.
    if (languageName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
        languageName.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& dir : languageDirs) {
        std::filesystem::path candidate = dir / (std::string(languageName) + ".ini");
        // An error counts as not found, and the search goes on with the next folder.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace lowband
