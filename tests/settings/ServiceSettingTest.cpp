// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ServiceSetting.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

// Checks that serviceStringSetting() gives LOWBAND when the section is absent or its value is
// empty, and otherwise the value written, with section and key names matched regardless of case.
TEST(ServiceStringSetting, ComesFromTheServiceSectionOrFallsBackToTheDefault) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "LOWBAND"},
        {"[setup]\nFirst=1\n", "LOWBAND"},
        {"[service]\nServiceString=\n", "LOWBAND"},
        {"[Service]\nservicestring=ABCDEFG\n", "ABCDEFG"},
    };
    for (const auto& [content, expected] : cases) {
        EXPECT_EQ(serviceStringSetting(IniFile(content)), expected) << content;
    }
}

} // namespace
} // namespace lowband
