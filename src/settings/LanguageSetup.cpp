// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageSetup.h"

#include "settings/IniFile.h"
#include "settings/PrintableText.h"

#include <cstdlib>
#include <system_error>

namespace lowband {

namespace {
// Keys of setup.ini, spelled as stored files have them.
constexpr std::string_view kSection = "setup";
constexpr std::string_view kFirstRunDoneKey = "First"; // "1" once the language was chosen from the locale
constexpr std::string_view kLanguageKey = "language";  // "english" or "chinese": the language file's name
} // namespace

LanguageSetup::LanguageSetup(AppLocations locations, std::string userLocale)
    : locations_(std::move(locations)), userLocale_(std::move(userLocale)) {}

bool LanguageSetup::isChineseLocale(std::string_view localeName) {
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    if (!localeName.starts_with("zh_") && !localeName.starts_with("zh-")) {
        return false;
    }
    std::string_view territory = localeName.substr(localeName.find_last_of("_-") + 1);
    return territory == "CN" || territory == "TW";
}

std::string LanguageSetup::messagesLocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

void LanguageSetup::store(const IniFile& settings) const {
    std::error_code ignored; // a folder that cannot be made shows as the save's failure
    std::filesystem::create_directories(locations_.settingsFile.parent_path(), ignored);
    settings.save(locations_.settingsFile);
}

LoadedLanguage loadLanguage(const AppLocations& locations, std::string language) {
    auto builtIn = [&language](TextMessage problem) {
        return LoadedLanguage{LanguageTexts::fromFile(IniFile(), language), std::move(problem)};
    };
    const std::optional<std::filesystem::path> path = locations.languageFile(language);
    if (!path) {
        return builtIn(TextMessage::of("LanguageFileMissing", escapeControlBytes(language + ".ini"),
                                       locations.languageDirsText()));
    }
    std::error_code ignored;
    if (std::filesystem::equivalent(*path, locations.settingsFile, ignored)) {
        return builtIn(TextMessage::of("LanguageFileIsSettings", escapeControlBytes(path->string())));
    }
    try {
        return {LanguageTexts::fromFile(IniFile::load(*path), language), std::nullopt};
    } catch (const IniFileError& error) {
        return builtIn(TextMessage::of("LanguageFileNotUsed", error.message()));
    }
}

namespace {
bool isFirstStart(const IniFile& settings) {
    return settings.readString(kSection, kFirstRunDoneKey, "0") == "0";
}
} // namespace

std::string LanguageSetup::languageName(const IniFile& settings) const {
    if (isFirstStart(settings)) {
        return isChineseLocale(userLocale_) ? "chinese" : "english";
    }
    return settings.readString(kSection, kLanguageKey, "chinese");
}

std::string LanguageSetup::languageName() const {
    return languageName(IniFile::loadOrEmpty(locations_.settingsFile));
}

LoadedLanguage LanguageSetup::loadReporting() const {
    IniFile settings = IniFile::load(locations_.settingsFile);
    std::string language = languageName(settings);
    if (isFirstStart(settings)) {
        settings.writeString(kSection, kFirstRunDoneKey, "1");
        settings.writeString(kSection, kLanguageKey, language);
        store(settings);
    }
    return loadLanguage(locations_, std::move(language));
}

void LanguageSetup::switchLanguage(std::string_view currentLanguage) const {
    IniFile settings = IniFile::load(locations_.settingsFile);
    settings.writeString(kSection, kLanguageKey, currentLanguage == "english" ? "chinese" : "english");
    store(settings);
}

} // namespace lowband
