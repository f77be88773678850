// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/JsonValue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lowband {
namespace {

// Checks JsonValue in both directions: a value built in code must survive text() followed by
// parse(), and hand-written texts must parse to the expected value or be refused with a message.
// parse() returns an optional and reports through the caller's error string, so a test that
// expects success asserts the optional before dereferencing it.
TEST(JsonValue, TextReadsBackAsTheSameValue) {
    const JsonValue value(JsonValue::Object{
        {"text", "quote \" backslash \\ newline \n tab \t bell \x07 中文"},
        {"numbers", JsonValue::Array{0, -12, 255, 0.5}},
        {"flags", JsonValue::Array{true, false, nullptr}},
        {"empty", JsonValue::Object{}},
    });
    std::string error;
    const std::optional<JsonValue> read = JsonValue::parse(value.text(), error);
    ASSERT_TRUE(read) << error << "\n" << value.text();
    EXPECT_EQ(*read, value);
    // Reading back could succeed even with a raw bell byte in the text, so the escaped form is
    // checked separately.
    EXPECT_THAT(value.text(), ::testing::HasSubstr("\\u0007"));
}

TEST(JsonValue, ReadsEscapesAsOtherWritersWriteThem) {
    std::string error;
    // The two escapes d83d and de00 are a surrogate pair that must join into the single code point
    // U+1F600.
    const std::optional<JsonValue> read =
        JsonValue::parse(" {\"a\" : \"\\u00e9\\u4e2d\\ud83d\\ude00\\/\"} ", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*(*read)["a"].string(), "é中😀/");
    EXPECT_TRUE((*read)["missing"].isNull());
}

TEST(JsonValue, MemberTellsAMissingMemberFromANullOne) {
    const JsonValue value(JsonValue::Object{{"null", nullptr}, {"one", 1}});
    ASSERT_NE(value.member("null"), nullptr);
    EXPECT_TRUE(value.member("null")->isNull());
    EXPECT_EQ(value.member("one")->wholeNumber(0, 9), 1);
    EXPECT_EQ(value.member("missing"), nullptr);
    EXPECT_EQ(JsonValue(JsonValue::Array{1}).member("one"), nullptr) << "an array has no members";
}

TEST(JsonValue, RefusesTextsThatAreNotJson) {
    for (const std::string& text :
         std::vector<std::string>{"", "{", "[1,]", "{\"a\" 1}", "tru", "\"open", "1 2", "\"\\ud800\"",
                                  "\"a\nb\"", "1e999", std::string(100, '[')}) {
        std::string error;
        EXPECT_FALSE(JsonValue::parse(text, error)) << text;
        EXPECT_THAT(error, ::testing::HasSubstr("at byte")) << text;
    }
}

TEST(JsonValue, WholeNumbersWithinTheirRange) {
    EXPECT_EQ(JsonValue(40).wholeNumber(0, 255), 40);
    EXPECT_FALSE(JsonValue(256).wholeNumber(0, 255));
    EXPECT_FALSE(JsonValue(4.5).wholeNumber(0, 255));
    EXPECT_FALSE(JsonValue("4").wholeNumber(0, 255));
}

} // namespace
} // namespace lowband
