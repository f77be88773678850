// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/TestDialogModes.h"

namespace lowband {

using enum TestControl;

// Holds the enabled state of the test dialog's controls as a table that the modes change through
// set. A mode lists only some controls, so the result depends on the modes entered before it. The
// indicator and the cleared choice are kept beside the table and change in adjusting and
// afterFinish.
TestDialogModes::TestDialogModes() {
    enabled_.fill(true);
}

// The enumerator's value is the index, so kTestControlCount must grow with TestControl.
void TestDialogModes::set(std::initializer_list<TestControl> controls, bool on) {
    for (const TestControl control : controls) {
        enabled_[static_cast<std::size_t>(control)] = on;
    }
}

// The one mode that enables ChannelGroup and ValueDisplay again after failure has disabled them.
void TestDialogModes::ready() {
    set({ChannelGroup, AdjustmentItems, ValueDisplay, FinishButton, BackButton, CloseButton}, true);
}

void TestDialogModes::opening() {
    set({CloseButton, TestChannelList, ToneList, SetButton, FineAdjustButton}, true);
    set({FinishButton, AdjustmentItems, ValueBar, StepButtons, BackButton}, false);
}

void TestDialogModes::setDone() {
    set({FineAdjustButton}, true);
}

void TestDialogModes::choosing() {
    set({AdjustmentItems, BackButton}, true);
    set({TestChannelList, ToneList, FineAdjustButton, SetButton}, false);
}

void TestDialogModes::adjusting(int item, Indicator indicator) {
    set({ValueBar, StepButtons, FinishButton}, true);
    set({ToneList, FineAdjustButton, SetButton, AdjustmentItems, BackButton}, false);
    // For other items the channel list stays as it was: disabled after choosing, enabled after
    // afterFinish.
    if (item == 0) {
        // The frequency trim works on the channel that is set.
        set({TestChannelList}, false);
    }
    indicator_ = indicator;
}

void TestDialogModes::afterFinish() {
    set({TestChannelList, ToneList, AdjustmentItems, BackButton}, true);
    set({SetButton, FineAdjustButton, ValueBar, StepButtons, FinishButton}, false);
    indicator_ = Indicator::Receive;
    choiceCleared_ = true;
}

void TestDialogModes::back() {
    set({TestChannelList, ToneList, SetButton, FineAdjustButton}, true);
    set({AdjustmentItems, ValueBar, StepButtons, BackButton}, false);
}

void TestDialogModes::failure() {
    set({ChannelGroup, AdjustmentItems, ValueDisplay, FinishButton, BackButton, CloseButton}, false);
}

// Reading resets the flag, so a second call gives false until afterFinish runs again.
bool TestDialogModes::takeChoiceCleared() {
    const bool cleared = choiceCleared_;
    choiceCleared_ = false;
    return cleared;
}

} // namespace lowband
