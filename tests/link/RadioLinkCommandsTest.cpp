#include "link/RadioLinkCommands.h"

#include "RadioModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace lowband::testing {
namespace {

// The main window as a log of what the commands did to it.
class RecordingWindow : public LinkWindow {
public:
    int port = 1;
    bool tableEmpty = false;
    std::function<bool()> build;
    std::vector<std::string> calls;
    std::vector<std::string> labels;
    int position = -1;

    int PortNumber() const override { return port; }
    std::string caption() const override { return "Lowband main"; }
    void BusyLockApply() override { calls.push_back("BusyLockApply"); }
    void BusyLockRelease() override { calls.push_back("BusyLockRelease"); }
    void showProgressPanel() override { calls.push_back("showProgressPanel"); }
    void hideProgressPanel() override { calls.push_back("hideProgressPanel"); }
    void resetProgress(int maximum) override { calls.push_back("resetProgress " + std::to_string(maximum)); }
    void setProgress(const std::string& label, int pos) override {
        labels.push_back(label);
        position = pos;
    }
    void showImage() override { calls.push_back("showImage"); }
    bool channelTableEmpty() const override { return tableEmpty; }
    bool cellEditAccepted = true;
    bool commitPendingCellEdit() override {
        calls.push_back("commitPendingCellEdit");
        return cellEditAccepted;
    }
    bool buildImage() override {
        calls.push_back("buildImage");
        return build ? build() : true;
    }
};

class ScriptedPrompts : public Prompts {
public:
    std::map<std::string, PromptAnswer> answers; // by key; Yes or Ok otherwise
    std::vector<Prompt> asked;
    std::function<void(const Prompt&)> onAsk;

    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        if (onAsk) {
            onAsk(prompt);
        }
        auto it = answers.find(prompt.key);
        if (it != answers.end()) {
            return it->second;
        }
        return prompt.kind == PromptKind::QuestionYesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (const auto& p : asked) {
            k.push_back(p.key);
        }
        return k;
    }
};

class RadioLinkCommandsTest : public ::testing::Test {
protected:
    RadioLinkCommandsTest() {
        texts.set("ReadProcess", "Reading block ");
        texts.set("WriteProcess", "Writing block ");
        texts.set("connError", "The radio does not answer.");
        image.bytes().fill(0x5A);
        before = image;
        readRadio.memory.bytes().fill(0x11);
    }

    VirtualClock clock;
    ScriptedSerial readPort{clock};
    ScriptedSerial writePort{clock};
    RadioModel readRadio{clock, readPort};
    RadioModel writeRadio{clock, writePort};
    RadioImage image;
    RadioImage before;
    ScriptedPrompts prompts;
    LanguageTexts texts;
    RecordingWindow window;
    RadioLinkCommands commands{clock, readPort, writePort, image, prompts, texts, window, PortMap()};
};

TEST_F(RadioLinkCommandsTest, ReadAnsweredNoOpensNothing) {
    prompts.answers["MsgRead"] = PromptAnswer::No;
    commands.N11Click();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgRead"});
    EXPECT_EQ(readPort.opens, 0);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(image, before);
}

TEST_F(RadioLinkCommandsTest, ReadTakesTheRadioShowsItAndThenReportsSuccess) {
    window.port = 3;
    std::vector<std::string> callsWhenSuccessShown;
    prompts.onAsk = [&](const Prompt& p) {
        if (p.key == "MsgoperatingSuccess") {
            callsWhenSuccessShown = window.calls;
            EXPECT_FALSE(commands.RadioWasRead());
        }
    };
    commands.N11Click();
    clock.runUntilIdle();

    EXPECT_EQ(readPort.openedDevices, std::vector<std::string>{"/dev/ttyACM0"});
    EXPECT_EQ(image, readRadio.memory);
    EXPECT_TRUE(commands.RadioWasRead());
    EXPECT_EQ(commands.ExchangeKind(), "Read");
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgRead", "MsgoperatingSuccess"}));
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::Information);
    EXPECT_EQ(prompts.asked[1].title, "Lowband main");
    EXPECT_EQ(callsWhenSuccessShown, (std::vector<std::string>{"BusyLockApply", "resetProgress 128",
                                                               "BusyLockRelease", "showImage"}));
    ASSERT_EQ(window.labels.size(), 127u);
    EXPECT_EQ(window.labels.front(), "Reading block 1");
    EXPECT_EQ(window.labels.back(), "Reading block 127");
    EXPECT_EQ(window.position, 127);
}

TEST_F(RadioLinkCommandsTest, ReadThatTimesOutLeavesImageAndScreenAsTheyWere) {
    readRadio.answerFrame(3 + 2 * 64, std::nullopt);
    commands.N11Click();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgRead", "connError"}));
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked[1].text, "The radio does not answer.");
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"BusyLockApply", "resetProgress 128", "BusyLockRelease"}));
    EXPECT_EQ(image, before);
    EXPECT_FALSE(commands.RadioWasRead());
    EXPECT_FALSE(readPort.isOpen());
}

// Read and write report a port that cannot be opened the same way.
class OpenFailureTest : public RadioLinkCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OpenFailureTest, ShowsMsgComErrorWithTheCauseAndLeavesNoLock) {
    const bool writing = GetParam();
    ScriptedSerial& port = writing ? writePort : readPort;
    port.openSucceeds = false;
    port.openError = {SerialOpenError::Kind::PermissionDenied, "/dev/ttyUSB0",
                      "/dev/ttyUSB0: permission denied (dialout)"};
    writing ? commands.N12Click() : commands.N11Click();
    clock.runUntilIdle();

    ASSERT_EQ(prompts.asked.back().key, "MsgComError");
    EXPECT_EQ(prompts.asked.back().kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked.back().detail, "/dev/ttyUSB0: permission denied (dialout)");
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "BusyLockApply"), 0);
    if (writing) {
        EXPECT_EQ(window.calls.back(), "hideProgressPanel");
    }
    EXPECT_FALSE(commands.running());
    EXPECT_TRUE(port.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, OpenFailureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Write" : "Read"; });

TEST_F(RadioLinkCommandsTest, WriteWithAnEmptyTableStopsAtMsgIsempty) {
    window.tableEmpty = true;
    commands.N12Click();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgIsempty"});
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
    EXPECT_EQ(window.calls, std::vector<std::string>{"commitPendingCellEdit"});
    EXPECT_EQ(writePort.opens, 0);
}

TEST_F(RadioLinkCommandsTest, WriteStopsAtACellBeingEditedThatCannotStand) {
    window.cellEditAccepted = false; // the window has said what is wrong with it
    commands.N12Click();
    clock.runUntilIdle();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(window.calls, std::vector<std::string>{"commitPendingCellEdit"});
    EXPECT_EQ(writePort.opens, 0);
}

TEST_F(RadioLinkCommandsTest, WriteAnsweredNoHidesTheEditorsAndChangesNothing) {
    prompts.answers["MsgWrite"] = PromptAnswer::No;
    commands.N12Click();
    clock.runUntilIdle();
    EXPECT_EQ(window.calls, std::vector<std::string>{"commitPendingCellEdit"});
    EXPECT_EQ(image, before);
    EXPECT_EQ(writePort.opens, 0);
}

TEST_F(RadioLinkCommandsTest, WriteSendsTheImageBuiltFromTheScreen) {
    window.build = [this] {
        image.block(2)[0] = 0x42;
        return true;
    };
    const RadioImage radioBefore = writeRadio.memory;
    std::vector<std::string> callsWhenSuccessShown;
    prompts.onAsk = [&](const Prompt& p) {
        if (p.key == "MsgoperatingSuccess") {
            callsWhenSuccessShown = window.calls;
            EXPECT_TRUE(writePort.isOpen()) << "the port closes after the box";
        }
    };
    commands.N12Click();
    clock.runUntilIdle();

    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgWrite", "MsgoperatingSuccess"}));
    EXPECT_EQ(callsWhenSuccessShown,
              (std::vector<std::string>{"commitPendingCellEdit", "showProgressPanel", "buildImage",
                                        "resetProgress 122", "BusyLockApply"}));
    EXPECT_EQ(window.calls.back(), "BusyLockRelease");
    EXPECT_FALSE(writePort.isOpen());
    EXPECT_EQ(writeRadio.memory.block(2)[0], 0x42);
    for (int k = 0; k < 128; ++k) {
        EXPECT_TRUE(std::ranges::equal(writeRadio.memory.block(k), (k <= 122 ? image : radioBefore).block(k)))
            << "block " << k;
    }
    EXPECT_EQ(window.labels.front(), "Writing block 0");
    EXPECT_EQ(window.labels.back(), "Writing block 123");
    EXPECT_EQ(window.position, 122);
}

TEST_F(RadioLinkCommandsTest, WriteOfACellTheImageCannotHoldSendsNothing) {
    window.build = [] { return false; }; // the window has said which cell
    commands.N12Click();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgWrite"});
    EXPECT_EQ(window.calls.back(), "hideProgressPanel");
    EXPECT_EQ(writePort.opens, 0);
}

TEST_F(RadioLinkCommandsTest, CancelEndsTheRunningReadAndReleasesTheWindow) {
    readRadio.alter = [this](int index, const std::vector<std::uint8_t>&, RadioModel::Answer a) {
        if (index == 3 + 2 * 10) {
            clock.post([this] { commands.Button1Click(); });
        }
        return a;
    };
    commands.N11Click();
    clock.runUntilIdle();
    EXPECT_EQ(window.calls.back(), "BusyLockRelease");
    EXPECT_EQ(commands.ExchangeKind(), "");
    EXPECT_FALSE(readPort.isOpen());
    EXPECT_FALSE(commands.running());
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgRead"}) << "no time-out box after a cancel";
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace lowband::testing
