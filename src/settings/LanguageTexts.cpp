// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageTexts.h"

#include "settings/BuiltInTexts.h"
#include "settings/IniFile.h"
#include "settings/PrintableText.h"

#include <array>

namespace lowband {

namespace {

constexpr std::array<std::string_view, 24> kMenuKeys = {
    "LFile",    "new",  "open",  "save",    "exportCsv", "importCsv", "print", "Lexit",
    "Lprogram", "read", "write", "test",    "testFrenq", "com",       "com1",  "com2",
    "com3",     "com4", "view",  "toolbar", "statebar",  "language",  "help",  "about"};

constexpr std::array<std::string_view, 28> kMainKeys = {
    "Caption",    "Rx",          "Tx",         "RCtcss",    "TCtcss",      "busy",    "shift",
    "radiosetup", "radioType",   "FrenqBrand", "Funcsetup", "TOT",         "Beep",    "Squelch",
    "Moni",       "BatterySave", "WN",         "Statebar",  "ChannelEdit", "MEnable", "MDisable",
    "MWide",      "MNarrow",     "MJT1",       "MJT2",      "MJT3",        "MJT4",    "MPrintView"};

constexpr std::array<std::string_view, 21> kTestKeys = {
    "LFtestCaption", "testmodal", "channel", "CTCSS",      "Bset",      "BMicro",      "MicroModal",
    "Frenq",         "RF",        "Power",   "NoiseClose", "NoiseOpen", "QTW",         "DQTW",
    "QTN",           "DQTN",      "Bfinish", "Linfor",     "Bcannel",   "Btype_Error", "LReaded"};

constexpr std::array<std::string_view, 21> kMessageKeys = {
    "NewSure",           "PrintSure",           "ChangeTypeFrenqSure",
    "OverFrenq",         "connError",           "WriteProcess",
    "ReadProcess",       "NoTestFrenq",         "Turning",
    "MsgRead",           "MsgComError",         "MsgWrite",
    "MsgOpen",           "MsgOnline",           "MsgOpenReadError",
    "MsgNoPrinter",      "MsgoperatingSuccess", "MsgIsempty",
    "MsgCsvNotExported", "MsgCsvSkipped",       "MsgCsvNoChannel"};

constexpr std::array<LanguageSection, 4> kSections = {{
    {"cnMenu", kMenuKeys},
    {"cnmain", kMainKeys},
    {"cntest", kTestKeys},
    {"Msg", kMessageKeys},
}};

} // namespace

std::span<const LanguageSection> languageSections() {
    return kSections;
}

std::string LanguageTexts::defaultText(std::string_view key) {
    if (key == "Bfinish") {
        return "Finish";
    }
    if (key == "OverFrenq") {
        return "Over Frenq";
    }
    if (const BuiltInText* builtIn = findBuiltInText(key)) {
        return std::string(builtIn->english);
    }
    return std::string(key);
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
    texts.setLanguageName(std::move(languageName));
    for (const LanguageSection& section : kSections) {
        for (std::string_view key : section.keys) {
            texts.set(std::string(key), file.readString(section.name, key, defaultText(key)));
        }
    }
    for (const BuiltInText& builtIn : builtInTexts()) {
        texts.set(std::string(builtIn.key),
                  file.readString(builtIn.section, builtIn.key, builtIn.in(texts.languageName())));
    }
    return texts;
}

std::string englishText(const TextMessage& message) {
    return LanguageTexts().text(message);
}

std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& values) {
    std::string filled;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next == '%') {
            filled += '%';
            ++i;
        } else if (pattern[i] == '%' && next >= '1' && next <= '9' &&
                   static_cast<std::size_t>(next - '1') < values.size()) {
            filled += values[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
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
