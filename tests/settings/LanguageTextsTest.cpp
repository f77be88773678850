// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageTexts.h"
#include "settings/FilledText.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lowband {
namespace {

TEST(LanguageTexts, FourSectionsInReadingOrder) {
    std::vector<std::string_view> names;
    std::size_t keys = 0;
    for (const LanguageSection& section : languageSections()) {
        names.push_back(section.name);
        keys += section.keys.size();
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"cnMenu", "cnmain", "cntest", "Msg"}));
    EXPECT_EQ(keys, 24u + 28u + 21u + 21u);
    EXPECT_EQ(languageSections()[0].keys.front(), "LFile");
    EXPECT_EQ(languageSections()[3].keys.back(), "MsgCsvNoChannel");
}

TEST(LanguageTexts, MissingKeysShowTheirNamesExceptTwo) {
    LanguageTexts texts = LanguageTexts::fromFile(IniFile("[cnMenu]\nLFile=&File\n"), "english");
    EXPECT_EQ(texts.text("LFile"), "&File");
    EXPECT_EQ(texts.text("Caption"), "Caption");
    EXPECT_EQ(texts.text("Bfinish"), "Finish");
    EXPECT_EQ(texts.text("OverFrenq"), "Over Frenq");
    EXPECT_EQ(texts.languageName(), "english");
}

TEST(LanguageTexts, KeysAreReadFromTheirOwnSectionAndKeepTheirCase) {
    // The menu's "statebar" and the main window's "Statebar" are two texts.
    LanguageTexts texts =
        LanguageTexts::fromFile(IniFile("[cnMenu]\nstatebar=&Status bar\n[cnmain]\nStatebar=Ready\n"
                                        "[Msg]\nCaption=not here\n"),
                                "english");
    EXPECT_EQ(texts.text("statebar"), "&Status bar");
    EXPECT_EQ(texts.text("Statebar"), "Ready");
    EXPECT_EQ(texts.text("Caption"), "Caption");
}

// The shipped language files give a text of their own for every key.
class ShippedLanguageFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguageFile, HasEveryKey) {
    const IniFile file = IniFile::load(std::string(LOWBAND_BIN_DIR) + "/" + GetParam() + ".ini");
    ASSERT_TRUE(isValidUtf8(file.content()));
    std::set<std::string> texts;
    for (const LanguageSection& section : languageSections()) {
        for (std::string_view key : section.keys) {
            auto value = file.value(section.name, key);
            ASSERT_TRUE(value.has_value()) << section.name << "/" << key;
            EXPECT_FALSE(value->empty()) << section.name << "/" << key;
            texts.insert(*value);
        }
    }
    // Menu titles carry an accelerator.
    for (std::string_view key : {"LFile", "Lprogram", "com", "view", "new", "Lexit", "read", "write"}) {
        EXPECT_NE(file.value("cnMenu", key)->find('&'), std::string::npos) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageFile, ::testing::Values("english", "chinese"));

TEST(TextMessages, FillTheirValuesInTheLanguageInForce) {
    LanguageTexts chinese = LanguageTexts::fromFile(IniFile(), "chinese");
    const TextMessage cell = TextMessage::of("CellError", "3", TextMessage::of("CellRxFrequency"),
                                             TextMessage::of("FrequencyPoints", ".."));
    EXPECT_EQ(englishText(cell),
              "Channel 3 receive frequency: \"..\" is not a frequency: it has more than one point.");
    EXPECT_EQ(chinese.text(cell), "信道 3 接收频率：“..”不是频率：小数点多于一个。");
    EXPECT_EQ(chinese.text(TextMessage::plain("/dev/ttyUSB0")), "/dev/ttyUSB0");
    EXPECT_EQ(chinese.text(TextMessage{}), "");
}

TEST(FillPlaceholders, ReplacesNumberedValuesOnlyInOnePass) {
    struct Case {
        const char* pattern;
        std::vector<std::string> values;
        const char* filled;
    };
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
    EXPECT_EQ(windowTitleText("测试频率(&F)..."), "测试频率");
    EXPECT_EQ(windowTitleText("Save &As\xE2\x80\xA6"), "Save As");
    EXPECT_EQ(windowTitleText("Tom && Jerry"), "Tom & Jerry");
    EXPECT_EQ(windowTitleText("Plain (a) text"), "Plain (a) text");
    EXPECT_EQ(windowTitleText("Trailing &"), "Trailing ");
}

} // namespace
} // namespace lowband
