// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageTexts.h"

#include "settings/FilledText.h"
#include "settings/IniFile.h"
#include "settings/PrintableText.h"
#include "settings/ShippedLanguageFiles.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <span>

namespace lowband {

namespace {

// The shipped file of a language, indexed when first asked for (a run needs
// one or two of them); the English one for a language not shipped.
const IniFile& shippedFile(std::string_view languageName) {
    static std::mutex guard;
    static std::map<std::string, IniFile, std::less<>> indexed;
    const std::span<const ShippedLanguageFile> files = shippedLanguageFiles();
    auto shipped = std::find_if(files.begin(), files.end(),
                                [languageName](const ShippedLanguageFile& file) { return file.name == languageName; });
    if (shipped == files.end()) {
        return shippedFile(LanguageTexts::kDefaultLanguage);
    }
    const std::lock_guard<std::mutex> lock(guard);
    auto found = indexed.find(shipped->name);
    if (found == indexed.end()) {
        found = indexed.emplace(std::string(shipped->name), IniFile(std::string(shipped->bytes))).first;
    }
    return found->second;
}

// Every text of `file` whose key the shipped file of `languageName` has; the
// shipped wording where `file` lacks one.
std::map<std::string, std::string, std::less<>> textsOf(const IniFile& file, std::string_view languageName) {
    const IniFile& shipped = shippedFile(languageName);
    std::map<std::string, std::string, std::less<>> texts;
    for (const IniFile::SectionKeys& section : shipped.sectionsAndKeys()) {
        for (const std::string& key : section.keys) {
            // No terminal control from a language file either.
            const std::optional<std::string> value = file.value(section.section, key);
            texts[key] = escapeControlBytes(value ? *value : shipped.readString(section.section, key, key));
        }
    }
    return texts;
}

} // namespace

std::string LanguageTexts::defaultText(std::string_view key) {
    static const std::map<std::string, std::string, std::less<>> english =
        textsOf(IniFile(), LanguageTexts::kDefaultLanguage);
    const auto found = english.find(key);
    return found != english.end() ? found->second : std::string(key);
}

std::string LanguageTexts::text(std::string_view key) const {
    auto it = texts_.find(key);
    return it != texts_.end() ? it->second : defaultText(key);
}

std::string LanguageTexts::text(const TextMessage& message) const {
    // A value from a file, the radio or the system: no terminal control from it.
    if (message.key().empty()) {
        return escapeControlBytes(message.literal());
    }
    std::vector<std::string> values;
    values.reserve(message.arguments().size());
    for (const TextMessage& argument : message.arguments()) {
        values.push_back(text(argument));
    }
    return fillPlaceholders(text(message.key()), values);
}

void LanguageTexts::set(std::string key, std::string value) {
    texts_[std::move(key)] = escapeControlBytes(value);
}

LanguageTexts LanguageTexts::fromFile(const IniFile& file, std::string languageName) {
    LanguageTexts texts;
    texts.texts_ = textsOf(file, languageName);
    texts.setLanguageName(std::move(languageName));
    return texts;
}

std::string englishText(const TextMessage& message) {
    return LanguageTexts().text(message);
}

std::string windowTitleText(std::string_view menuText) {
    std::string title;
    for (std::size_t i = 0; i < menuText.size(); ++i) {
        const char c = menuText[i];
        if (c != '&') {
            title += c;
        } else if (i + 1 < menuText.size() && menuText[i + 1] == '&') {
            title += '&';
            ++i;
        } else if (!title.empty() && title.back() == '(' && i + 2 < menuText.size() &&
                   menuText[i + 2] == ')') {
            // "(&F)", the accelerator written after a text in another script
            title.pop_back();
            i += 2;
        }
    }
    for (const std::string_view ellipsis : {"...", "\xE2\x80\xA6"}) {
        if (title.ends_with(ellipsis)) {
            title.erase(title.size() - ellipsis.size());
        }
    }
    return title;
}

} // namespace lowband
