// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/BuiltInTexts.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

// Checks that LanguageTexts fills the gaps of a language file from the built-in texts, and that an
// entry in the file goes before the built-in one. The table of built-in texts is also held against
// the shipped language files and the keys of the older sections, so a change to one of them
// without the others fails here.
TEST(BuiltInTexts, ALanguageFileWithoutThemGetsThemInItsLanguage) {
    const IniFile old("[Msg]\nNewSure=Clear?\n");
    EXPECT_EQ(LanguageTexts::fromFile(old, "chinese").text("MsgSaveChanges"), "是否保存对 %1 的更改？");
    EXPECT_EQ(LanguageTexts::fromFile(old, "english").text("MsgSaveChanges"), "Save the changes to %1?");
    // French gets the English text here.
    EXPECT_EQ(LanguageTexts::fromFile(old, "french").text("undo"), "&Undo");
    EXPECT_EQ(LanguageTexts{}.text("Untitled"), "Untitled") << "no file loaded at all";
}

TEST(BuiltInTexts, TheFileHasTheLastWord) {
    const IniFile file("[cnMenu]\nundo=Take back\n[cnmain]\nUntitled=Nameless\n");
    const LanguageTexts texts = LanguageTexts::fromFile(file, "chinese");
    EXPECT_EQ(texts.text("undo"), "Take back");
    EXPECT_EQ(texts.text("Untitled"), "Nameless");
}

TEST(BuiltInTexts, TheShippedLanguageFilesSayTheSame) {
    for (const char* language : {"english", "chinese"}) {
        // A missing file loads as an empty one, so it would show up as a mismatch for each text,
        // not as an exception.
        const IniFile file =
            IniFile::load(std::filesystem::path(LOWBAND_BIN_DIR) / (std::string(language) + ".ini"));
        for (const BuiltInText& text : builtInTexts()) {
            EXPECT_EQ(file.value(text.section, text.key), std::string(text.in(language)))
                << language << " " << text.section << "/" << text.key;
        }
    }
}

TEST(BuiltInTexts, KeysAreNotThoseOfTheOlderSections) {
    for (const BuiltInText& text : builtInTexts()) {
        for (const LanguageSection& section : languageSections()) {
            // LanguageTexts::text takes a key without its section, so a key used in two places
            // would be ambiguous.
            for (std::string_view key : section.keys) {
                EXPECT_NE(key, text.key);
            }
        }
        // This compares addresses, not contents: with two entries of one key, the lookup could
        // return only one of them and the other would fail.
        EXPECT_EQ(findBuiltInText(text.key), &text) << "one entry per key";
    }
}

} // namespace
} // namespace lowband
