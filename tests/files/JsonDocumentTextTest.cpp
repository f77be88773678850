// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/JsonDocumentText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lowband {
namespace {

using Array = JsonValue::Array;
using Object = JsonValue::Object;

// Pins down the JSON writer and reader byte by byte, mostly through tables of cases. One table
// turns values into exact text, one turns text into values, and one lists texts that must be
// refused with their error words and offset. A read gives either a document or an error with the
// place where reading stopped, so tests check for the document before they use it. The remaining
// tests cover the round trip from writer to reader, the sign of zero and the limit on nesting. The
// reader takes more forms than the writer produces, so the tables are not mirror images.
struct WrittenCase {
    const char* name;
    JsonValue document;
    std::string text; // as Qt's QJsonDocument wrote it
};

class JsonDocumentWrittenTest : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(JsonDocumentWrittenTest, IsTheTextEarlierVersionsWrote) {
    // Compares the whole text, so indentation by four spaces, the line break at the end and the
    // order of members are all part of what must not change.
    EXPECT_EQ(jsonDocumentText(GetParam().document), GetParam().text);
}

// Members are sorted by bytes, so B (0x42) precedes a (0x61), and a repeated name keeps its last
// value. Among numbers, 1e16 is written as 1e+16 because that is shorter than 17 digits, while
// 12345678901234567890 stays plain: 20 characters against 22 with an exponent. On a tie the plain
// form wins, as with 0.000123, where 1.23e-04 has 8 characters too. Exponents get at least two
// digits, hence 1e-04. Infinity and NaN have no JSON form and become null.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentWrittenTest,
    ::testing::Values(
        WrittenCase{"EmptyObject", Object{}, "{\n}\n"}, WrittenCase{"EmptyArray", Array{}, "[\n]\n"},
        WrittenCase{"NestedEmpties",
                    Object{{"a", Array{}}, {"b", Object{}}, {"c", Array{Array{}, Object{}, 1}}},
                    "{\n"
                    "    \"a\": [\n"
                    "    ],\n"
                    "    \"b\": {\n"
                    "    },\n"
                    "    \"c\": [\n"
                    "        [\n"
                    "        ],\n"
                    "        {\n"
                    "        },\n"
                    "        1\n"
                    "    ]\n"
                    "}\n"},
        WrittenCase{"MembersInByteOrderTheLastOfARepeatedName",
                    Object{{"b", 1}, {"a", true}, {"B", nullptr}, {"b", false}, {"\xC3\xA9", 2}},
                    "{\n"
                    "    \"B\": null,\n"
                    "    \"a\": true,\n"
                    "    \"b\": false,\n"
                    "    \"\xC3\xA9\": 2\n"
                    "}\n"},
        WrittenCase{"Escapes", Array{"\"\\/\b\f\n\r\t\x01\x1B\x1F\x7F"},
                    "[\n    \"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001b\\u001f\x7F\"\n]\n"},
        WrittenCase{"ControlCharacterZero", Array{std::string("a\0b", 3)}, "[\n    \"a\\u0000b\"\n]\n"},
        WrittenCase{"NonAsciiAsItIs", Array{"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBF\xBE"},
                    "[\n    \"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBF\xBE\"\n]\n"},
        // Each byte that begins no UTF-8 character is one U+FFFD: a stray byte,
        // a cut sequence, an overlong form, an encoded surrogate, beyond U+10FFFF.
        WrittenCase{"BytesThatAreNoUtf8",
                    Array{"a\xFF"
                          "b\xC3"
                          "c\xE2\x82"
                          "d\xED\xA0\x80"
                          "e\xC0\x80"
                          "f\xF4\x90\x80\x80"
                          "g\xC3"},
                    "[\n    \"a\xEF\xBF\xBD"
                    "b\xEF\xBF\xBD"
                    "c\xEF\xBF\xBD\xEF\xBF\xBD"
                    "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                    "e\xEF\xBF\xBD\xEF\xBF\xBD"
                    "f\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                    "g\xEF\xBF\xBD\"\n]\n"},
        WrittenCase{"ALeadingByteOrderMarkIsLeftOut", Array{"\xEF\xBB\xBFx\xEF\xBB\xBF"},
                    "[\n    \"x\xEF\xBB\xBF\"\n]\n"},
        WrittenCase{"WholeNumbers", Array{0, -0.0, 67.0, -12, 1e15, 9007199254740992.0, -9007199254740992.0},
                    "[\n    0,\n    0,\n    67,\n    -12,\n    1000000000000000,\n    9007199254740992,\n"
                    "    -9007199254740992\n]\n"},
        WrittenCase{"OtherNumbersInTheShorterForm",
                    Array{88.5, 254.1, 0.1, -1.5, 1.0 / 3, 0.000123, 1e-4, 1.5e-5, 1e16, 1e21, 1e300,
                          12345678901234567890.0, 5e-324},
                    "[\n    88.5,\n    254.1,\n    0.1,\n    -1.5,\n    0.3333333333333333,\n    0.000123,\n"
                    "    1e-04,\n    1.5e-05,\n    1e+16,\n    1e+21,\n    1e+300,\n"
                    "    12345678901234567000,\n    5e-324\n]\n"},
        WrittenCase{"NumbersJsonHasNot",
                    Array{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()},
                    "[\n    null,\n    null\n]\n"}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

TEST(JsonDocumentTextTest, ReadsBackWhatItWrote) {
    // The members are deliberately not in name order: texts stands third here but is written last.
    // The values include what is easily lost on the way: control characters, characters beyond
    // ASCII, an empty text, 2 to the power of 53 and empty containers.
    const JsonValue document(Object{
        {"alignment", Array{Object{{"address", "3F0"}, {"value", 255}}, Object{}}},
        {"format", "lowband-channels/1"},
        {"texts",
         Array{"quote \" backslash \\ tab \t bell \x07", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", ""}},
        {"numbers", Array{0, -12, 88.5, 1e-7, 1e300, 9007199254740992.0}},
        {"flags", Array{true, false, nullptr, Array{}}},
    });
    const JsonDocumentRead read = readJsonDocumentText(jsonDocumentText(document));
    // The lines below dereference the document, so a refused text has to end the test here,
    // showing the reader's error and offset.
    ASSERT_TRUE(read.document) << read.error << " at " << read.offset;
    // Written in name order, read in name order.
    const Object& members = *read.document->object();
    // The count guards the fixed indexes 0 and 4 below and shows that no member was lost or added.
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[0].first, "alignment");
    EXPECT_EQ(members[4].first, "texts");
    // Looks members up by name because their positions differ between the two documents; comparing
    // index by index would pair texts with format.
    for (const auto& [name, value] : *document.object()) {
        EXPECT_EQ((*read.document)[name], value) << name;
    }
}

// A text the reader must accept and the value it must give. Expected objects list their members in
// name order, which is how the reader returns them.
struct ReadCase {
    const char* name;
    std::string text;
    JsonValue document;
};

class JsonDocumentReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonDocumentReadTest, TakesWhatEarlierVersionsTook) {
    const JsonDocumentRead read = readJsonDocumentText(GetParam().text);
    // A refusal must stop here, before the missing document is dereferenced, and its message tells
    // where the reader gave up.
    ASSERT_TRUE(read.document) << read.error << " at " << read.offset;
    EXPECT_EQ(*read.document, GetParam().document);
}

// Several forms go beyond strict JSON and must still be accepted: 1. and .5 as numbers, raw
// control characters inside texts, and a backslash before any character. In the last form the byte
// after the backslash counts as a character code of its own, so 0xC3 becomes U+00C3, written as C3
// 83. Each lone surrogate escape turns into one question mark, so two in the wrong order give two.
// Integers too long for a double are rounded to the nearest one.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentReadTest,
    ::testing::Values(
        ReadCase{"WhiteSpaceAround", " \t\r\n{ \"a\" :\n[ 1 , 2 ] }\n\n", Object{{"a", Array{1, 2}}}},
        ReadCase{"AByteOrderMarkBefore", "\xEF\xBB\xBF[1]", Array{1}},
        ReadCase{"NumberForms",
                 "[1., .5, -.5, 1E5, 1.5e+3, 2e-2, 0.0, -0, 123456789012345678901234567890, 5e-324]",
                 Array{1, 0.5, -0.5, 1e5, 1500, 0.02, 0, 0, 1.2345678901234568e29, 5e-324}},
        ReadCase{"Escapes", R"(["\"\\\/\b\f\n\r\t\u00e9\u4E2D\ud83d\ude00\u0000"])",
                 Array{"\"\\/\b\f\n\r\t\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80" + std::string(1, '\0')}},
        ReadCase{"AnyOtherEscapedCharacterForItself", "[\"\\a\\'\\q\\\xC3\"]", Array{"a'q\xC3\x83"}},
        ReadCase{"LoneSurrogatesAsQuestionMarks",
                 R"(["\ud800x", "\udc00\ud800", "\ud83d", "\ude00\ud83d\ude00"])",
                 Array{"?x", "??", "?", "?\xF0\x9F\x98\x80"}},
        ReadCase{"ControlCharactersInsideTexts", "[\"\x01\x1B\t\n\x7F\"]", Array{"\x01\x1B\t\n\x7F"}},
        ReadCase{"NonAsciiTexts", "[\"\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBE\"]",
                 Array{"\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBE"}},
        // Qt's decoder dropped the mark that began a value without escapes;
        // a member's name stays as written, so that it names what it did to Qt.
        ReadCase{
            "AMarkThatBeginsAValue",
            "{\"\xEF\xBB\xBFn\": [\"\xEF\xBB\xBFx\", \"\\ufeffx\", \"\xEF\xBB\xBF\\n\", \"x\xEF\xBB\xBF\"]}",
            Object{{"\xEF\xBB\xBFn", Array{"x", "\xEF\xBB\xBFx", "\xEF\xBB\xBF\n", "x\xEF\xBB\xBF"}}}},
        ReadCase{"MembersSortedTheLastOfARepeatedName", R"({"b": 1, "a": 2, "b": 3, "A": 4, "\u00e9": 5})",
                 Object{{"A", 4}, {"a", 2}, {"b", 3}, {"\xC3\xA9", 5}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// A tone of -0 reads as 67.0 does: a number, shown without a sign.
TEST(JsonDocumentTextTest, ReadsMinusZeroAsZero) {
    // Covers the integer, the fraction and the exponent form, since each might take its own way
    // through number parsing.
    const JsonDocumentRead read = readJsonDocumentText("[-0, -0.0, -0e5]");
    ASSERT_TRUE(read.document) << read.error;
    for (const JsonValue& zero : *read.document->array()) {
        ASSERT_TRUE(zero.number());
        EXPECT_EQ(*zero.number(), 0.0);
        // Comparing with 0.0 is not enough, because -0.0 equals 0.0 in floating-point arithmetic.
        // Only the sign bit tells them apart.
        EXPECT_FALSE(std::signbit(*zero.number()));
    }
}

// A text that must be refused, with the exact error and the reader's position when it stopped.
// That position may lie just past the character that caused the error, so it is not simply the
// index of the fault.
struct RefusedCase {
    const char* name;
    std::string text;
    std::string error; // Qt's words
    std::size_t offset;
};

class JsonDocumentRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(JsonDocumentRefusedTest, GivesTheCauseAndWhereReadingStopped) {
    const JsonDocumentRead read = readJsonDocumentText(GetParam().text);
    // Having no document is what marks a failure; error and offset then explain it.
    EXPECT_FALSE(read.document);
    EXPECT_EQ(read.error, GetParam().error);
    EXPECT_EQ(read.offset, GetParam().offset);
}

// The offsets follow how far the reader had got. In [01] the 0 is already a complete number, so
// the 1 is taken as a missing separator and the offset is 3. In [1e400] the whole number is read
// before its size is judged, which gives 6. Input that ends right after a number, literal or
// closing quote is blamed on that value and not on the open array: [null gives an illegal value,
// [1 an invalid termination. A final backslash is an unterminated string, but an invalid escape if
// another escape came before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentRefusedTest,
    ::testing::Values(
        RefusedCase{"Empty", "", "illegal value", 0},
        RefusedCase{"AByteOrderMarkAlone", "\xEF\xBB\xBF", "illegal value", 1},
        RefusedCase{"ANumberAtTheTop", "1", "illegal value", 1},
        RefusedCase{"ATextAtTheTop", "\"a\"", "illegal value", 1},
        RefusedCase{"ObjectCutShort", "{\"format\": ", "unterminated object", 11},
        RefusedCase{"NameWithoutQuotes", "{a:1}", "unterminated object", 2},
        RefusedCase{"TwoMembersWithoutAComma", "{\"a\":1 \"b\":2}", "unterminated object", 8},
        RefusedCase{"NameWithoutColon", "{\"a\"}", "missing name separator", 5},
        RefusedCase{"ACommaBeforeTheEndOfAnObject", "{\"a\":1,}", "object is missing after a comma", 8},
        RefusedCase{"ACommaBeforeTheEndOfAnArray", "[1,]", "object is missing after a comma", 4},
        RefusedCase{"NoValueAfterTheColon", "{\"a\":,}", "illegal value", 6},
        RefusedCase{"ArrayCutShort", "[", "unterminated array", 1},
        RefusedCase{"ArrayClosedByABrace", "{\"a\":[1}", "unterminated array", 8},
        RefusedCase{"TwoValuesWithoutAComma", "[true false]", "missing value separator", 7},
        RefusedCase{"ALeadingZero", "[01]", "missing value separator", 3},
        RefusedCase{"ALiteralCutShort", "[nul]", "illegal value", 2},
        RefusedCase{"ALiteralAtTheEnd", "[null", "illegal value", 2},
        RefusedCase{"AMisspeltLiteral", "[fAlse]", "illegal value", 3},
        RefusedCase{"ANumberAtTheEnd", "[1", "invalid termination by number", 2},
        RefusedCase{"AMinusAlone", "[-]", "illegal number", 2},
        RefusedCase{"APlus", "[+1]", "illegal number", 1},
        RefusedCase{"NoExponentDigits", "[1e+]", "illegal number", 4},
        RefusedCase{"NotANumber", "[NaN]", "illegal number", 1},
        RefusedCase{"TooLargeForADouble", "[1e400]", "illegal number", 6},
        RefusedCase{"TooSmallForADouble", "[1e-400]", "illegal number", 7},
        RefusedCase{"ShortUnicodeEscape", "[\"\\u12\"]", "invalid escape sequence", 6},
        RefusedCase{"NoHexadecimalDigit", "[\"\\u12G4\"]", "invalid escape sequence", 6},
        RefusedCase{"ABackslashLastAfterAnother", "[\"\\\\\\", "invalid escape sequence", 5},
        RefusedCase{"ABackslashLast", "[\"\\", "unterminated string", 3},
        RefusedCase{"TextCutShort", "[\"abc", "unterminated string", 6},
        RefusedCase{"TextEndingTheDocument", "[\"abc\"", "unterminated string", 6},
        RefusedCase{"AStrayByte", "[\"\xFF\"]", "invalid UTF8 string", 2},
        RefusedCase{"ACutSequence", "[\"a\xC3\"]", "invalid UTF8 string", 3},
        RefusedCase{"AnOverlongForm", "[\"\xC0\x80\"]", "invalid UTF8 string", 2},
        RefusedCase{"AnEncodedSurrogate", "[\"\xED\xA0\x80\"]", "invalid UTF8 string", 2},
        RefusedCase{"BeyondTheLastCode", "[\"\xF4\x90\x80\x80\"]", "invalid UTF8 string", 2},
        RefusedCase{"TextAfterTheDocument", "[1]x", "garbage at the end of the document", 3},
        RefusedCase{"ZeroByteAfterTheDocument", std::string("[1]\0", 4), "garbage at the end of the document",
                    3}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// Nesting is bounded, so hostile documents cannot exhaust the stack.
TEST(JsonDocumentTextTest, TakesNestingUpTo1024Levels) {
    // Builds nested arrays that are closed properly, for example [[]] for two levels, so depth is
    // the one thing that can make them fail.
    const auto arrays = [](std::size_t levels) {
        return std::string(levels, '[') + std::string(levels, ']');
    };
    // Builds the same depth from objects, for example {"a":{}} for two levels. The loop starts at
    // 1 because the return line opens the innermost object itself; all closing braces follow in
    // one run.
    const auto objects = [](std::size_t levels) {
        std::string text;
        for (std::size_t i = 1; i < levels; ++i) {
            text += "{\"a\":";
        }
        return text + "{" + std::string(levels, '}');
    };
    // Exactly 1024 levels must still pass, for arrays and objects alike, while the cases below
    // begin one level deeper.
    EXPECT_TRUE(readJsonDocumentText(arrays(1024)).document);
    EXPECT_TRUE(readJsonDocumentText(objects(1024)).document);
    // The reader stops just after the bracket that opens level 1025. For arrays that is offset
    // 1025. For objects, 1024 prefixes of 5 bytes each make 5120, and the next brace makes 5121.
    // The million open brackets are never closed, yet the error is the depth and the offset is
    // again 1025, so the reader gives up there and does not run on to the end.
    for (const auto& [text, offset] : std::vector<std::pair<std::string, std::size_t>>{
             {arrays(1025), 1025}, {objects(1025), 5121}, {std::string(1'000'000, '['), 1025}}) {
        const JsonDocumentRead read = readJsonDocumentText(text);
        EXPECT_FALSE(read.document);
        EXPECT_EQ(read.error, "too deeply nested document");
        EXPECT_EQ(read.offset, offset);
    }
}

} // namespace
} // namespace lowband
