// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

class IniFile;

// The user-interface texts by key, loaded from a language file at start-up and
// at each language switch, and replaced as a whole at each load. The shipped
// language files are compiled in: a key the file lacks has the wording of the
// shipped file of its language (English for another language), so an older
// or edited file still has every text. Before any load a key has the shipped
// English wording; a key no shipped file has yields its own name. Keys compare
// with case, as they are spelled in the sections ("statebar" of the menu and
// "Statebar" of the main window are two texts).
class LanguageTexts {
public:
    // The language of the built-in texts, and of a setting that names none.
    static constexpr std::string_view kDefaultLanguage = "english";

    std::string text(std::string_view key) const;
    // The message's text with its "%1", "%2", ... filled in.
    std::string text(const TextMessage& message) const;
    void set(std::string key, std::string value);
    void clear() { texts_.clear(); }

    const std::string& languageName() const { return languageName_; }
    void setLanguageName(std::string name) { languageName_ = std::move(name); }

    static std::string defaultText(std::string_view key);

    // Every key of the shipped file of `languageName`, read from `file`, each
    // with the shipped wording when `file` lacks it.
    static LanguageTexts fromFile(const IniFile& file, std::string languageName);

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::string languageName_;
};

// The message in the built-in English wording, for what() of errors and the terminal.
std::string englishText(const TextMessage& message);

// A menu text as a window title: without its accelerator marks ("&File",
// "文件(&F)") and without a trailing ellipsis; "&&" stays one "&".
std::string windowTitleText(std::string_view menuText);

// Title of plain message boxes: the program file's name without extension.
inline constexpr const char* kApplicationTitle = "lowband";

} // namespace lowband
