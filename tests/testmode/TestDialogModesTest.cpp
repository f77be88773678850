// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/TestDialogModes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lowband {
namespace {

using Mode = std::function<void(TestDialogModes&)>;
using Indicator = TestDialogModes::Indicator;

// Each Mode wraps one call on the dialog modes, so a case below can spell out its course as a list
// of steps replayed in order on one object.
const Mode ready = [](TestDialogModes& m) { m.ready(); };
const Mode opening = [](TestDialogModes& m) { m.opening(); };
const Mode setDone = [](TestDialogModes& m) { m.setDone(); };
const Mode choosing = [](TestDialogModes& m) { m.choosing(); };
// The item number matters beyond the indicator: item 0 and item 1 leave the test-channel list in
// different states when chosen after a finish, which the cases below tell apart.
const Mode adjusting0 = [](TestDialogModes& m) { m.adjusting(0, Indicator::Transmit); };
const Mode adjusting1 = [](TestDialogModes& m) { m.adjusting(1, Indicator::Transmit); };
const Mode adjusting3 = [](TestDialogModes& m) { m.adjusting(3, Indicator::Receive); };
const Mode afterFinish = [](TestDialogModes& m) { m.afterFinish(); };
const Mode back = [](TestDialogModes& m) { m.back(); };
const Mode failure = [](TestDialogModes& m) { m.failure(); };

// The enabling of the channel group, test-channel list, tone list, set and
// fine-adjust buttons, adjustment items, value display, value bar, step
// buttons, finish, back and close buttons, in this order.
std::string enabling(const TestDialogModes& modes) {
    // One character per control, in the order of the enum values, so the position of a differing
    // character in a failed comparison names the control. The expected strings depend on that
    // order.
    std::string flags;
    for (int i = 0; i < kTestControlCount; ++i) {
        flags += modes.enabled(static_cast<TestControl>(i)) ? '1' : '0';
    }
    return flags;
}

struct ModesCase {
    const char* name;
    std::vector<Mode> course;
    const char* expected;
};

TEST(TestDialogModes, EachModeChangesOnlyTheControlsItNames) {
    // Read the strings by position. Choosing gives 100001100011: channel group, adjustment items,
    // value display, back and close. After a finish the test-channel list and tone list come on as
    // well, 111001100011. Adjusting item 1 then keeps the channel list on, 110000111101, while
    // item 0 turns it off, 100000111101. A failure leaves just the value bar and step buttons on,
    // and ready followed by opening brings back the usual opening state.
    const std::vector<ModesCase> cases{
        {"opening", {ready, opening}, "111110100001"},
        {"set done", {ready, opening, setDone}, "111110100001"},
        {"choosing", {ready, opening, choosing}, "100001100011"},
        {"adjusting", {ready, opening, choosing, adjusting3}, "100000111101"},
        {"after finish", {ready, opening, choosing, adjusting3, afterFinish}, "111001100011"},
        {"another item after finish",
         {ready, opening, choosing, adjusting3, afterFinish, adjusting1},
         "110000111101"},
        {"frequency trim after finish",
         {ready, opening, choosing, adjusting3, afterFinish, adjusting0},
         "100000111101"},
        {"back", {ready, opening, choosing, adjusting3, afterFinish, back}, "111110100001"},
        {"failure", {ready, opening, choosing, adjusting3, failure}, "000000011000"},
        {"ready after a failure", {ready, opening, failure, ready}, "111111100111"},
        {"next entry after a failure",
         {ready, opening, choosing, adjusting3, failure, ready, opening},
         "111110100001"},
    };
    for (const ModesCase& c : cases) {
        // A fresh object for each case, since the result depends on the modes passed through
        // before.
        TestDialogModes modes;
        for (const Mode& mode : c.course) {
            mode(modes);
        }
        EXPECT_EQ(enabling(modes), c.expected) << c.name;
    }
}

TEST(TestDialogModes, AdjustingMarksTheItemsIndicatorAndAfterFinishTheReceiveOneAndClearsTheChoiceOnce) {
    TestDialogModes modes;
    EXPECT_EQ(modes.indicator(), Indicator::Receive);
    modes.adjusting(2, Indicator::Transmit);
    EXPECT_EQ(modes.indicator(), Indicator::Transmit);
    // Starting an adjustment must not raise the flag; it is afterFinish that does.
    EXPECT_FALSE(modes.takeChoiceCleared());
    modes.afterFinish();
    EXPECT_EQ(modes.indicator(), Indicator::Receive);
    EXPECT_TRUE(modes.takeChoiceCleared());
    // Taking the flag resets it, so a second call without another finish in between gives false.
    EXPECT_FALSE(modes.takeChoiceCleared());
}

} // namespace
} // namespace lowband
