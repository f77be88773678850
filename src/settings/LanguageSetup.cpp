// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageSetup.h"

#include "settings/IniFile.h"
#include "settings/PrintableText.h"
#include "settings/SettingsFile.h"

#include <cstdlib>
#include <system_error>

namespace lowband {

namespace {
// Keys of setup.ini, spelled as stored files have them.
constexpr std::string_view kSection = "setup";
// A stored value other than "0" ends the first start, so "2" counts as done just as "1" does.
constexpr std::string_view kFirstRunDoneKey = "First"; // "1" once the language was chosen from the locale
constexpr std::string_view kLanguageKey = "language";  // "english" or "chinese": the language file's name
} // namespace

LanguageSetup::LanguageSetup(AppLocations locations, std::string userLocale)
    : locations_(std::move(locations)), userLocale_(std::move(userLocale)) {}

bool LanguageSetup::isChineseLocale(std::string_view localeName) {
    // Drops the encoding and modifier: "zh_TW.UTF-8@radical" becomes "zh_TW". With neither present
    // the search gives npos and the whole name is kept.
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    if (!localeName.starts_with("zh_") && !localeName.starts_with("zh-")) {
        return false;
    }
    // The prefix check above guarantees a separator, so the search cannot fail. Taking the last
    // one skips a script part: "zh-Hant-TW" gives "TW", while "zh_Hant" gives "Hant" and is
    // refused.
    std::string_view territory = localeName.substr(localeName.find_last_of("_-") + 1);
    return territory == "CN" || territory == "TW";
}

std::string LanguageSetup::messagesLocaleFromEnvironment() {
    // The order is the precedence: LC_ALL overrides the other two, and LANG is the fallback. An
    // empty variable counts as unset and the search goes on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

LoadedLanguage loadLanguage(const AppLocations& locations, std::string language) {
    // An empty IniFile lacks every key, so fromFile falls back to the shipped wording for each one
    // while the result still carries the requested language name.
    auto builtIn = [&language](TextMessage problem) {
        return LoadedLanguage{LanguageTexts::fromFile(IniFile(), language), std::move(problem)};
    };
    const std::optional<std::filesystem::path> path = locations.languageFile(language);
    if (!path) {
        return builtIn(TextMessage::of("LanguageFileMissing", escapeControlBytes(language + ".ini"),
                                       locations.languageDirsText()));
    }
    std::error_code ignored;
    // Compares the files themselves, not their spelling, so a link to setup.ini is caught too.
    // When the comparison fails, for instance because setup.ini does not exist yet, the result is
    // false and loading goes on.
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

// Once the first start is over the locale no longer counts: a missing language key then means
// "chinese", even for an English locale.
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
    SettingsFile settings(locations_.settingsFile);
    return loadReporting(settings);
}

LoadedLanguage LanguageSetup::loadReporting(SettingsFile& settings) const {
    // Stops before any change, so a setup.ini that could not be read is not written over with
    // first-start keys.
    if (settings.problem()) {
        throw *settings.problem();
    }
    // Picked while First still has its old value; the same string is then stored and loaded, so
    // the two cannot differ.
    std::string language = languageName(settings.ini());
    if (isFirstStart(settings.ini())) {
        // Both keys go into one change. First = "1" without a language would make the next load
        // fall back to "chinese" whatever the locale.
        settings.change([&language](IniFile& file) {
            file.writeString(kSection, kFirstRunDoneKey, "1");
            file.writeString(kSection, kLanguageKey, language);
        });
    }
    return loadLanguage(locations_, std::move(language));
}

void LanguageSetup::switchLanguage(std::string_view currentLanguage) const {
    SettingsFile settings(locations_.settingsFile);
    switchLanguage(settings, currentLanguage);
}

void LanguageSetup::switchLanguage(SettingsFile& settings, std::string_view currentLanguage) const {
    // The choice rests on the caller's current language, not on the stored key. First is left
    // alone, so while it is still "0" or missing the next load replaces this choice with the
    // locale's language.
    settings.change([currentLanguage](IniFile& file) {
        file.writeString(kSection, kLanguageKey, currentLanguage == "english" ? "chinese" : "english");
    });
}

} // namespace lowband
