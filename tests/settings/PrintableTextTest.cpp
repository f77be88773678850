// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PrintableText.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

// Checks that control bytes are shown as \x and two upper-case hex digits, a newline becoming
// \x0A, while UTF-8 bytes and backslashes already in the text pass through unchanged.
TEST(PrintableText, ControlBytesBecomeVisibleAndOtherBytesStay) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {std::string("/dev/tty\0USB0", 13), "/dev/tty\\x00USB0"},
        {"a\tb\nc\rd", "a\\x09b\\x0Ac\\x0Dd"},
        {"\x1b[31mred", "\\x1B[31mred"},
        {"del\x7f", "del\\x7F"},
        {"\xE4\xB8\xAD\xE6\x96\x87 C:\\x", "\xE4\xB8\xAD\xE6\x96\x87 C:\\x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeControlBytes(c.text), c.shown);
        // The two functions must agree: control bytes are reported exactly when escaping changes
        // the text.
        EXPECT_EQ(hasControlBytes(c.text), c.text != c.shown) << c.shown;
    }
}

} // namespace
} // namespace lowband
