// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lowband {
namespace {

// Every key a language file may hold, with the section it belongs to.
std::map<std::string, std::string> knownKeys() {
    std::map<std::string, std::string> keys;
    const IniFile english = IniFile::load(std::filesystem::path(LOWBAND_BIN_DIR) / "english.ini");
    for (const IniFile::SectionKeys& section : english.sectionsAndKeys()) {
        for (const std::string& key : section.keys) {
            keys.emplace(key, section.section);
        }
    }
    return keys;
}

// The text keys the program's sources look up by name: texts read by key,
// messages built from a key, message boxes asked by key.
std::set<std::string> keysLookedUpInTheSources() {
    const std::regex lookUp(
        R"re((?:\btext\(|TextMessage::of\(\s*|PromptKind::\w+,\s*)"([A-Za-z_][A-Za-z_0-9]*)")re");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LOWBAND_SOURCE_DIR "/src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") {
            continue;
        }
        if (entry.path().string().find("/emulator/") != std::string::npos) {
            continue; // the radio's side has no texts
        }
        std::ifstream in(entry.path());
        std::stringstream source;
        source << in.rdbuf();
        const std::string text = source.str();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), lookUp); it != std::sregex_iterator();
             ++it) {
            keys.insert((*it)[1]);
        }
    }
    return keys;
}

TEST(LanguageFiles, EveryKeyTheCodeLooksUpIsInBothShippedFiles) {
    const std::map<std::string, std::string> known = knownKeys();
    const std::set<std::string> used = keysLookedUpInTheSources();
    EXPECT_GT(used.size(), 120u) << "the sources were not found or the look-ups changed their form";
    for (const char* language : {"english", "chinese"}) {
        const IniFile file =
            IniFile::load(std::filesystem::path(LOWBAND_BIN_DIR) / (std::string(language) + ".ini"));
        for (const std::string& key : used) {
            const auto section = known.find(key);
            ASSERT_NE(section, known.end()) << key << " is looked up but belongs to no section";
            const std::optional<std::string> value = file.value(section->second, key);
            EXPECT_TRUE(value && !value->empty())
                << language << ".ini lacks " << section->second << "/" << key;
        }
    }
}

// The letter after "&" in a text, upper-cased; 0 when it has none.
char shortcutLetter(const std::string& text) {
    const std::size_t mark = text.find('&');
    return mark == std::string::npos || mark + 1 >= text.size()
               ? '\0'
               : static_cast<char>(std::toupper(text[mark + 1]));
}

// The texts that share one window or one open menu, where Alt and a letter
// (or the letter alone in an open menu) must reach exactly one of them.
struct MnemonicGroup {
    const char* name;
    std::vector<std::pair<const char*, const char*>> texts; // section, key
};

std::vector<MnemonicGroup> mnemonicGroups() {
    auto menu = [](const char* name, std::initializer_list<const char*> keys) {
        MnemonicGroup group{name, {}};
        for (const char* key : keys) {
            group.texts.emplace_back("cnMenu", key);
        }
        return group;
    };
    MnemonicGroup mainWindow = menu("main window", {"LFile", "edit", "Lprogram", "com", "view", "help"});
    for (const char* label : {"FrenqBrand", "TOT", "Beep", "Squelch", "Moni", "BatterySave", "WN"}) {
        mainWindow.texts.emplace_back("cnmain", label);
    }
    return {
        mainWindow,
        menu("File menu", {"new", "open", "save", "saveAs", "exportCsv", "importCsv", "print", "printPreview",
                           "exportPdf", "backups", "recent", "serviceRecords", "Lexit"}),
        menu("Edit menu", {"undo", "redo", "cut", "copy", "paste", "delete"}),
        menu("Program menu", {"read", "write", "test", "testFrenq", "verify", "restoreRadio", "programFleet",
                              "backupBeforeWrite", "verifyAfterWrite"}),
        menu("Port menu", {"com1", "com2", "com3", "com4", "otherPort", "checkConnection"}),
        menu("View menu", {"toolbar", "statebar", "language", "serialLog"}),
        menu("Help menu", {"keyboardShortcuts", "manual", "about"}),
        {"save question", {{"cnmain", "BSave"}, {"cnmain", "BDiscard"}}},
        {"unfinished write", {{"cnmain", "BRestoreNow"}, {"cnmain", "BOpenBackup"}, {"cnmain", "BLater"}}},
        {"serial log", {{"cnmain", "SerialLogClear"}, {"cnmain", "SerialLogSave"}}},
        {"connection check", {{"cnmain", "DoctorAgain"}, {"cnmain", "DoctorClose"}}},
        {"verify table", {{"cnmain", "VerifyCopy"}, {"cntest", "Bclose"}}},
        {"test frequencies", {{"cntest", "Bfinish"}, {"cntest", "Bcannel"}}},
        {"test mode", {{"cntest", "channel"}, {"cntest", "CTCSS"}, {"cntest", "Bset"}, {"cntest", "BMicro"},
                       {"cntest", "Bfinish"}, {"cntest", "Bcannel"}, {"cntest", "Bclose"}}},
    };
}

class ShippedMnemonics : public ::testing::TestWithParam<const char*> {};

// Every text of a group has a letter, and no two texts of a group share one.
TEST_P(ShippedMnemonics, EachMenuAndDialogHasALetterPerItemAndNoneTwice) {
    const IniFile file =
        IniFile::load(std::filesystem::path(LOWBAND_BIN_DIR) / (std::string(GetParam()) + ".ini"));
    for (const MnemonicGroup& group : mnemonicGroups()) {
        std::map<char, std::string> taken;
        for (const auto& [section, key] : group.texts) {
            const char letter = shortcutLetter(file.readString(section, key, ""));
            EXPECT_NE(letter, '\0') << group.name << ": " << key << " has no letter";
            const auto [at, added] = taken.emplace(letter, key);
            EXPECT_TRUE(letter == '\0' || added)
                << group.name << ": " << key << " shares " << letter << " with " << at->second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedMnemonics, ::testing::Values("english", "chinese"));

// A key written twice in one section: the first wins and the second, often the
// newer wording, is never shown. Read line by line, as the index keeps one of each.
TEST(LanguageFiles, NoKeyStandsTwiceInASection) {
    const auto lowered = [](std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    for (const char* name : {"english", "chinese"}) {
        std::ifstream in(std::filesystem::path(LOWBAND_BIN_DIR) / (std::string(name) + ".ini"));
        ASSERT_TRUE(in) << name;
        std::string section;
        std::set<std::pair<std::string, std::string>> seen;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with('[')) {
                section = lowered(line.substr(0, line.find(']')));
            } else if (const std::size_t equals = line.find('=');
                       equals != std::string::npos && !line.starts_with(';')) {
                const std::string key = lowered(line.substr(0, equals));
                EXPECT_TRUE(seen.emplace(section, key).second) << name << ' ' << section << "] " << key;
            }
        }
    }
}

} // namespace
} // namespace lowband
