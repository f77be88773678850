#pragma once

#include <array>

namespace lowband {

// The controls of the test dialog whose enabling its modes change.
enum class TestControl {
    GroupBox1,
    CBFrenq,
    CBCtcss,
    Bset,
    BMicro,
    RG,
    Panel2,
    TrackBar1,
    UpDown,
    Bfinish,
    Bcancel,
    Button1,
};
inline constexpr int kTestControlCount = 12;

// The modes of the test dialog. Each enables and disables the controls it names
// and leaves every other control as it was, so the enabling is the sum of the
// modes entered so far. The dialog applies this model to its widgets.
class TestDialogModes {
public:
    enum class Indicator { Receive, Transmit }; // RadioButton1, RadioButton2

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
    // afterFinish leaves RG with no item selected: the dialog clears it once.
    bool takeChoiceCleared();

private:
    void set(std::initializer_list<TestControl> controls, bool on);

    std::array<bool, kTestControlCount> enabled_{};
    Indicator indicator_ = Indicator::Receive;
    bool choiceCleared_ = false;
};

} // namespace lowband
