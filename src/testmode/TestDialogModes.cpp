#include "testmode/TestDialogModes.h"

namespace lowband {

using enum TestControl;

TestDialogModes::TestDialogModes() {
    enabled_.fill(true);
}

void TestDialogModes::set(std::initializer_list<TestControl> controls, bool on) {
    for (const TestControl control : controls) {
        enabled_[static_cast<std::size_t>(control)] = on;
    }
}

void TestDialogModes::ready() {
    set({GroupBox1, RG, Panel2, Bfinish, Bcancel, Button1}, true);
}

void TestDialogModes::opening() {
    set({Button1, CBFrenq, CBCtcss, Bset, BMicro}, true);
    set({Bfinish, RG, TrackBar1, UpDown, Bcancel}, false);
}

void TestDialogModes::setDone() {
    set({BMicro}, true);
}

void TestDialogModes::choosing() {
    set({RG, Bcancel}, true);
    set({CBFrenq, CBCtcss, BMicro, Bset}, false);
}

void TestDialogModes::adjusting(int item, Indicator indicator) {
    set({TrackBar1, UpDown, Bfinish}, true);
    set({CBCtcss, BMicro, Bset, RG, Bcancel}, false);
    if (item == 0) {
        // The frequency trim works on the channel that is set.
        set({CBFrenq}, false);
    }
    indicator_ = indicator;
}

void TestDialogModes::afterFinish() {
    set({CBFrenq, CBCtcss, RG, Bcancel}, true);
    set({Bset, BMicro, TrackBar1, UpDown, Bfinish}, false);
    indicator_ = Indicator::Receive;
    choiceCleared_ = true;
}

void TestDialogModes::back() {
    set({CBFrenq, CBCtcss, Bset, BMicro}, true);
    set({RG, TrackBar1, UpDown, Bcancel}, false);
}

void TestDialogModes::failure() {
    set({GroupBox1, RG, Panel2, Bfinish, Bcancel, Button1}, false);
}

bool TestDialogModes::takeChoiceCleared() {
    const bool cleared = choiceCleared_;
    choiceCleared_ = false;
    return cleared;
}

} // namespace lowband
