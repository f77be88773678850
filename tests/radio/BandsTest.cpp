// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/Bands.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

// A band's item text is split into the name before the colon and the two limits around the hyphen,
// with the unit optional; a text without that shape gives the empty message.
TEST(BandLimitsNotice, NamesTheBandAndItsLimitsOrNothing) {
    struct Case {
        const char* bandText;
        TextMessage notice;
    };
    const Case cases[] = {
        {"M1:35-38.9875 MHz", TextMessage::of("BandLimits", "M1", "35", "38.9875")},
        {"M4:35-47 MHz", TextMessage::of("BandLimits", "M4", "35", "47")},
        {"X:1-2", TextMessage::of("BandLimits", "X", "1", "2")},
        {"typed text", {}},
        {"M1 35-38", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bandLimitsNotice(c.bandText), c.notice) << c.bandText;
    }
}

} // namespace
} // namespace lowband
