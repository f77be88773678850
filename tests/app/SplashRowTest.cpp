// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SplashRow.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

// The 42nd tick returns no text but still counts, hence 41 texts.
TEST(SplashRow, GrowsOneMarkPerTickAndEndsAtTick42) {
    SplashRow row;
    std::vector<std::string> shown;
    while (auto text = row.tick()) {
        shown.push_back(*text);
    }
    EXPECT_EQ(row.ticks(), 42);
    ASSERT_EQ(shown.size(), 41u);
    EXPECT_EQ(shown[0], ">" + std::string(40, '='));
    EXPECT_EQ(shown[1], ">>" + std::string(40, '='));
    EXPECT_EQ(shown[20], std::string(21, '>') + std::string(21, '='));
    EXPECT_EQ(shown[40], std::string(41, '>') + "=");
}

// Distinct letters show what equal signs hide: the first tick drops the last character, the later
// ones cut from the front, so four characters last four ticks.
TEST(SplashRow, RestOfTheRowComesFromItsOwnCharacters) {
    SplashRow row("abcd");
    EXPECT_EQ(row.tick(), ">abc");
    EXPECT_EQ(row.tick(), ">>bcd");
    EXPECT_EQ(row.tick(), ">>>cd");
    EXPECT_EQ(row.tick(), ">>>>d");
    EXPECT_EQ(row.tick(), std::nullopt);
}

} // namespace
} // namespace lowband
