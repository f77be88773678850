// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/AppLocations.h"
#include "settings/LanguageTexts.h"

#include <optional>
#include <string>
#include <string_view>

namespace lowband {

class IniFile;
class SettingsFile;

// A language's texts, and why its file was not used when it was not.
struct LoadedLanguage {
    LanguageTexts texts;
    std::optional<TextMessage> problem;
};

// The texts of `language` from its file in the language folders; its
// built-in texts, with the reason, when there is no such file, when the name
// leads to setup.ini (language=setup) or when the file cannot be read (more
// than IniFile::kMaxFileSize bytes, a FIFO...).
LoadedLanguage loadLanguage(const AppLocations& locations, std::string language);

// The settings side of loading the language and of the language switch, on setup.ini
// (section "setup": First "0"/"1", language = name of the language file).
class LanguageSetup {
public:
    LanguageSetup(AppLocations locations, std::string userLocale);

    // Reads setup.ini; on the first start (First is exactly "0" or missing)
    // writes First = "1" and the language of the user's locale; then loads
    // every text of the named language file (see loadLanguage). Throws
    // IniFileError naming setup.ini when it cannot be read or written; no
    // texts are loaded then.
    LoadedLanguage loadReporting() const;
    LanguageTexts load() const { return loadReporting().texts; }
    // The same from the program's reading of setup.ini, not read again: the
    // first start's keys are written through it.
    LoadedLanguage loadReporting(SettingsFile& settings) const;

    // The name of the language the next load uses, setup.ini only read (an
    // unreadable one as empty): the user's locale's on the first start.
    std::string languageName() const;

    // Writes the other language: "chinese" when `currentLanguage` is exactly
    // "english", else "english". Throws IniFileError naming setup.ini.
    void switchLanguage(std::string_view currentLanguage) const;
    void switchLanguage(SettingsFile& settings, std::string_view currentLanguage) const;

    // Chinese as used in the PRC or Taiwan: "zh_CN.UTF-8", "zh_TW", "zh-Hant-TW".
    // Other Chinese locales (Hong Kong, Singapore) are not.
    static bool isChineseLocale(std::string_view localeName);

    // The locale that names the language of messages: LC_ALL, LC_MESSAGES or
    // LANG, the first one set and not empty.
    static std::string messagesLocaleFromEnvironment();

    const AppLocations& locations() const { return locations_; }

private:
    std::string languageName(const IniFile& settings) const;

    AppLocations locations_;
    std::string userLocale_;
};

} // namespace lowband
