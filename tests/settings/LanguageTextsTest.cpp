// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageTexts.h"
#include "settings/FilledText.h"
#include "settings/IniFile.h"
#include "settings/ShippedLanguageFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lowband {
namespace {

// Checks which wording LanguageTexts gives for a key, and how messages, placeholders and window
// titles are turned into final text. The files under lang in the source folder are the reference:
// shippedFile() and shippedText() read them at run time, while LanguageTexts falls back on copies
// compiled into the program. The first test proves both byte-identical, which is what lets later
// tests compare a fallback text with the file.
IniFile shippedFile(const std::string& language) {
    return IniFile::load(std::string(LOWBAND_SOURCE_DIR) + "/lang/" + language + ".ini");
}

std::string shippedText(const std::string& language, const char* section, const char* key) {
    // LanguageTexts answers an unknown key with the key itself, so a missing entry gets a
    // different marker here and cannot match by accident.
    return shippedFile(language).value(section, key).value_or("(missing " + std::string(key) + ")");
}

TEST(LanguageTexts, TheShippedFilesAreCompiledInByteForByte) {
    std::set<std::string> names;
    for (const ShippedLanguageFile& file : shippedLanguageFiles()) {
        names.insert(std::string(file.name));
        EXPECT_EQ(file.bytes, shippedFile(std::string(file.name)).content()) << file.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"english", "chinese"}));
}

// An older or edited file: what it has counts, what it lacks comes from the
// shipped file of its language.
TEST(LanguageTexts, AKeyTheFileLacksHasTheShippedWordingOfItsLanguage) {
    // Has only two keys, in two sections; the other keys asked for below have to come from the
    // fallback.
    const IniFile old("[cnMenu]\nLFile=Fi&le\n[Msg]\nNewSure=Clear?\n");
    for (const char* language : {"english", "chinese"}) {
        const LanguageTexts texts = LanguageTexts::fromFile(old, language);
        EXPECT_EQ(texts.text("LFile"), "Fi&le") << language;
        EXPECT_EQ(texts.text("NewSure"), "Clear?") << language;
        EXPECT_EQ(texts.text("Caption"), shippedText(language, "cnmain", "Caption")) << language;
        EXPECT_EQ(texts.text("MsgSaveChanges"), shippedText(language, "Msg", "MsgSaveChanges")) << language;
        EXPECT_EQ(texts.text("NoSuchKey"), "NoSuchKey") << language;
        EXPECT_EQ(texts.languageName(), language);
    }
    // A language without a shipped file falls back on the English wording.
    EXPECT_EQ(LanguageTexts::fromFile(old, "french").text("undo"), shippedText("english", "cnMenu", "undo"));
    EXPECT_EQ(LanguageTexts{}.text("Bfinish"), shippedText("english", "cntest", "Bfinish"))
        << "no file loaded at all";
}

TEST(LanguageTexts, AGb18030FileKeepsItsTextsAndGetsTheRestInChinese) {
    // "完成" in GB18030, the way Chinese Windows writes the file.
    const IniFile edited("[cntest]\nBfinish=\xCD\xEA\xB3\xC9\n");
    const LanguageTexts texts = LanguageTexts::fromFile(edited, "chinese");
    // The file's four bytes are two GB18030 characters, CD EA and B3 C9, and the text comes back
    // as UTF-8.
    EXPECT_EQ(texts.text("Bfinish"), "完成");
    EXPECT_EQ(texts.text("Bset"), shippedText("chinese", "cntest", "Bset"));
}

TEST(LanguageTexts, KeysAreReadFromTheirOwnSectionAndKeepTheirCase) {
    // The menu's "statebar" and the main window's "Statebar" are two texts.
    LanguageTexts texts =
        LanguageTexts::fromFile(IniFile("[cnMenu]\nstatebar=&Status bar\n[cnmain]\nStatebar=Ready\n"
                                        "[Msg]\nCaption=not here\n"),
                                "english");
    EXPECT_EQ(texts.text("statebar"), "&Status bar");
    EXPECT_EQ(texts.text("Statebar"), "Ready");
    // Caption belongs to cnmain, so the one under [Msg] is ignored and the shipped caption is
    // used.
    EXPECT_EQ(texts.text("Caption"), shippedText("english", "cnmain", "Caption"));
}

// The shipped language files give a text of their own for every key, and the same keys.
class ShippedLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguage, HasEveryKeyOfTheOther) {
    const IniFile file = shippedFile(GetParam());
    ASSERT_TRUE(isValidUtf8(file.content()));
    // Each file is also compared with itself, which still checks that none of its own values is
    // empty.
    for (const char* other : {"english", "chinese"}) {
        std::size_t keys = 0;
        for (const IniFile::SectionKeys& section : shippedFile(other).sectionsAndKeys()) {
            for (const std::string& key : section.keys) {
                auto value = file.value(section.section, key);
                ASSERT_TRUE(value.has_value()) << section.section << "/" << key;
                EXPECT_FALSE(value->empty()) << section.section << "/" << key;
                ++keys;
            }
        }
        // A file that was not found or parsed would leave the loops with nothing to check and
        // pass, so a minimum number of keys is required.
        EXPECT_GT(keys, 200u) << other;
    }
    // Menu titles carry an accelerator.
    for (std::string_view key : {"LFile", "Lprogram", "com", "view", "new", "Lexit", "read", "write"}) {
        EXPECT_NE(file.value("cnMenu", key)->find('&'), std::string::npos) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguage, ::testing::Values("english", "chinese"));

TEST(TextMessages, FillTheirValuesInTheLanguageInForce) {
    LanguageTexts chinese = LanguageTexts::fromFile(IniFile(), "chinese");
    // A message keeps keys and values, not finished words, so the same object can be shown in
    // either language. Values that are messages are translated too: CellRxFrequency becomes
    // "receive frequency" in the English text.
    const TextMessage cell = TextMessage::of("CellError", "3", TextMessage::of("CellRxFrequency"),
                                             TextMessage::of("FrequencyPoints", ".."));
    EXPECT_EQ(englishText(cell),
              "Channel 3 receive frequency: \"..\" is not a frequency: it has more than one point.");
    EXPECT_EQ(chinese.text(cell), "信道 3 接收频率：“..”不是频率：小数点多于一个。");
    // Plain text is not looked up and reads the same in any language.
    EXPECT_EQ(chinese.text(TextMessage::plain("/dev/ttyUSB0")), "/dev/ttyUSB0");
    EXPECT_EQ(chinese.text(TextMessage{}), "");
}

TEST(FillPlaceholders, ReplacesNumberedValuesOnlyInOnePass) {
    struct Case {
        const char* pattern;
        std::vector<std::string> values;
        const char* filled;
    };
    // The number after % is read whole: "%10" with one value stays as it is and does not become
    // the first value followed by 0. A filled-in value is not scanned again, so a value "%2" stays
    // "%2". A number too large for an integer must stay as text too.
    const Case cases[] = {
        {"%1: %2", {"a", "b"}, "a: b"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"100%% of %1", {"x"}, "100% of x"},
        {"%3 has no value", {"a"}, "%3 has no value"},
        {"%1%1", {"ab"}, "abab"},
        {"ends in %", {}, "ends in %"},
        {"%10 and %1", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "j and a"},
        {"%10 is not %1", {"a"}, "%10 is not a"},
        {"%1 then %2", {"%2", "b"}, "%2 then b"},
        {"%99999999999999999999999", {"a"}, "%99999999999999999999999"},
        {"%x and %", {"a"}, "%x and %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillPlaceholders(c.pattern, c.values), c.filled) << c.pattern;
    }
}

TEST(WindowTitleText, DropsAcceleratorMarksAndATrailingEllipsis) {
    EXPECT_EQ(windowTitleText("Test &frequencies..."), "Test frequencies");
    // Chinese labels carry the letter in brackets after the text, so the whole "(&F)" goes; "(a)"
    // has no mark and stays.
    EXPECT_EQ(windowTitleText("测试频率(&F)..."), "测试频率");
    // The three bytes are U+2026, the single-character ellipsis, which is dropped like three dots.
    EXPECT_EQ(windowTitleText("Save &As\xE2\x80\xA6"), "Save As");
    // A doubled mark stands for a real ampersand, so one of the two is kept.
    EXPECT_EQ(windowTitleText("Tom && Jerry"), "Tom & Jerry");
    EXPECT_EQ(windowTitleText("Plain (a) text"), "Plain (a) text");
    EXPECT_EQ(windowTitleText("Trailing &"), "Trailing ");
}

} // namespace
} // namespace lowband
