#include "settings/AppLocations.h"

#include <system_error>

namespace lowband {

AppLocations AppLocations::forProgram(const std::filesystem::path& programDir,
                                      const std::filesystem::path& configHome,
                                      const std::filesystem::path& installedDataDir) {
    AppLocations locations;
    std::filesystem::path beside = programDir / "setup.ini";
    std::error_code error;
    if (std::filesystem::exists(beside, error) || configHome.empty()) {
        locations.settingsFile = beside;
    } else {
        locations.settingsFile = configHome / "lowband" / "setup.ini";
    }
    locations.languageDirs = {programDir, installedDataDir};
    return locations;
}

std::filesystem::path AppLocations::configHome(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && std::filesystem::path(xdgConfigHome).is_absolute()) {
        return xdgConfigHome;
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".config";
    }
    return {};
}

std::optional<std::filesystem::path> AppLocations::languageFile(std::string_view languageName) const {
    if (languageName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
        languageName.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& dir : languageDirs) {
        std::filesystem::path candidate = dir / (std::string(languageName) + ".ini");
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace lowband
