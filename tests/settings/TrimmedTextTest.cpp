// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TrimmedText.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

TEST(TrimmedText, DropsWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    for (const Case c : {Case{"", ""}, Case{" \t\r\n\v\f", ""}, Case{"36.5", "36.5"},
                         Case{"\t 67.0 \r\n", "67.0"}, Case{" a b\tc ", "a b\tc"},
                         Case{"/dev/ttyUSB0\r", "/dev/ttyUSB0"}, Case{"\xE4\xB8\xAD ", "\xE4\xB8\xAD"}}) {
        EXPECT_EQ(trimmed(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(TrimmedText, IsAViewIntoTheTextItself) {
    const std::string_view text = "  value  ";
    EXPECT_EQ(trimmed(text).data(), text.data() + 2);
    // Nothing but blanks: still a place in the text (the INI index reckons offsets from it).
    const std::string_view blanks = "key=  \t";
    EXPECT_EQ(trimmed(blanks.substr(4)).data(), blanks.data() + blanks.size());
}

} // namespace
} // namespace lowband
