// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace lowband {

// The controls of the test dialog whose enabling its modes change.
enum class TestControl {
    ChannelGroup,
    TestChannelList,
    ToneList,
    SetButton,
    FineAdjustButton,
    AdjustmentItems,
    ValueDisplay,
    ValueBar,
    StepButtons,
    FinishButton,
    BackButton,
    CloseButton,
};
inline constexpr int kTestControlCount = 12;

// The modes of the test dialog. Each enables and disables the controls it names
// and leaves every other control as it was, so the enabling is the sum of the
// modes entered so far. The dialog applies this model to its widgets.
class TestDialogModes {
public:
    enum class Indicator { Receive, Transmit };

    // At creation every control is enabled and the receive indicator marked.
    TestDialogModes();

    void ready();
    void opening();
    void setDone();
    void choosing();
    void adjusting(int item, Indicator indicator);
    void afterFinish();
    void back();
    void failure();

    bool enabled(TestControl control) const { return enabled_[static_cast<std::size_t>(control)]; }
    Indicator indicator() const { return indicator_; }
    // afterFinish leaves no adjustment item chosen: the dialog clears the choice once.
    bool takeChoiceCleared();

private:
    void set(std::initializer_list<TestControl> controls, bool on);

    std::array<bool, kTestControlCount> enabled_{};
    Indicator indicator_ = Indicator::Receive;
    bool choiceCleared_ = false;
};

} // namespace lowband
