// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/RadioLinkCommands.h"

#include "FixedLinkOptions.h"
#include "RadioModel.h"
#include "RecordingWindow.h"
#include "files/ChannelDataFile.h"
#include "radio/Bands.h"
#include "radio/PlanMerge.h"
#include "radio/RadioFingerprint.h"
#include "radio/ValueEncodings.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace lowband::testing {
namespace {

// Runs the read, write, verify, restore and unfinished-write commands against scripted ports and
// compares prompts, window calls and radio memories. Exchanges advance on the virtual clock, so
// the tests call runUntilIdle before checking their outcome. In the fixture, reads, verifies and
// the backup read before a write go through readPort to readRadio, while writes and restores go
// through writePort to writeRadio. ScriptedPrompts answers by key and otherwise agrees, so a test
// sets just the answers that matter to it.
class ScriptedPrompts : public Prompts {
public:
    std::map<std::string, PromptAnswer> answers; // by key; Yes or Ok otherwise
    std::vector<Prompt> asked;
    std::function<void(const Prompt&)> onAsk;

    PromptAnswer ask(const Prompt& prompt) override {
        // The prompt is recorded before onAsk runs and the answer is looked up after it, so a hook
        // sees the state at the moment the box is shown and may still change the answer.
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

// Holds one complete set of collaborators for the commands. Two separate radios make it visible
// which port an exchange used: their memories differ from each other and from the image, so data
// from the wrong side fails a comparison.
class RadioLinkCommandsTest : public ::testing::Test {
protected:
    RadioLinkCommandsTest() {
        texts.set("Caption", "Lowband main");
        texts.set("ReadProcess", "Reading block ");
        texts.set("WriteProcess", "Writing block ");
        texts.set("connError", "The radio does not answer.");
        image.bytes().fill(0x5A);
        // Channels a radio works with, so that no write is questioned for them.
        image[RadioImage::kBandCodeAddress] = bandCode(0);
        // Each channel record takes 16 bytes: two frequencies of four bytes at offsets 0 and 4,
        // then two tone words at 8 and 10. The frequency 36.50000 MHz is stored lowest digits
        // first as 00 00 65 03 and lies inside the M1 band of 35 to 38.9875 MHz.
        for (int channel = 1; channel <= RadioImage::kChannelCount; ++channel) {
            const std::size_t at = static_cast<std::size_t>(channelBlock(channel)) * RadioImage::kBlockSize;
            for (std::size_t field : {at, at + 4}) {
                std::ranges::copy(frequencyToBcd("36.50000"), image.bytes().begin() + field);
            }
            std::ranges::copy(toneToWord("OFF"), image.bytes().begin() + at + 8);
            std::ranges::copy(toneToWord("D023N"), image.bytes().begin() + at + 10);
        }
        // Taken after the channels are in place, so a test can show that a command left the image
        // untouched by comparing it with this copy.
        before = image;
        readRadio.memory.bytes().fill(0x11);
        // The commands object already exists here, yet the change counts, because the options are
        // consulted when a write runs. Tests that want the backup read set this back to true
        // before they call writeRadio.
        options.backup = false; // the plain write; the backup read has tests of its own
    }

    // Members are built in the order they are declared, and later ones take earlier ones as
    // arguments: the clock comes before the ports, the ports before the radios, and commands last.
    // Moving commands up would hand it objects not yet constructed.
    VirtualClock clock;
    ScriptedSerial readPort{clock};
    ScriptedSerial writePort{clock};
    RadioModel readRadio{clock, readPort};
    RadioModel writeRadio{clock, writePort};
    RadioImage image;
    RadioImage before;
    ScriptedPrompts prompts;
    LanguageTexts texts;
    RecordingWindow window{image};
    FixedLinkOptions options;
    TestFolder folder{"linkcommands"};
    BackupStore backups{folder.path() / "backups"};
    RadioLinkCommands commands{clock,  readPort, writePort, window,  window, window,
                               window, prompts,  texts,     options, backups};
};

TEST_F(RadioLinkCommandsTest, ReadTakesTheRadioShowsItAndThenReportsSuccess) {
    window.port = 3;
    window.device = "/dev/ttyUSB3";
    std::vector<std::string> callsWhenSuccessShown;
    // The hook captures the calls made up to the success notice. The image is already on screen by
    // then, but radioWasRead turns true only after the notice has returned.
    prompts.onAsk = [&](const Prompt& p) {
        if (p.key == "MsgoperatingSuccess") {
            callsWhenSuccessShown = window.calls;
            EXPECT_FALSE(commands.radioWasRead());
        }
    };
    commands.readRadio();
    clock.runUntilIdle();

    EXPECT_EQ(readPort.openedDevices, std::vector<std::string>{"/dev/ttyUSB3"});
    EXPECT_EQ(image, readRadio.memory);
    EXPECT_TRUE(commands.radioWasRead());
    EXPECT_EQ(commands.exchangeKind(), RadioLinkCommands::ExchangeKind::Read);
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgoperatingSuccess"}));
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Notice) << "the status line says it, no box";
    EXPECT_EQ(prompts.asked[0].title, "Lowband main");
    EXPECT_EQ(callsWhenSuccessShown,
              (std::vector<std::string>{"lock Transfer", "showProgress", "resetProgress 128", "hideProgress",
                                        "release Transfer", "showImage"}));
    // All 128 blocks are read, as the equal memories show, but the labels run from 1 to 127: block
    // 0 gets none.
    ASSERT_EQ(window.labels.size(), 127u);
    EXPECT_EQ(window.labels.front(), "Reading block 1");
    EXPECT_EQ(window.labels.back(), "Reading block 127");
    EXPECT_EQ(window.position, 127);
}

// The port choice is read once as each exchange starts (setup.ini anew in the
// window), and the exchange opens the device of that reading.
TEST_F(RadioLinkCommandsTest, EveryExchangeReadsThePortChoiceOnceAsItStarts) {
    readRadio.memory = image;
    const std::filesystem::path file = folder.path() / "kept.dat";
    ChannelDataFile::save(file, image);
    // RecordingWindow puts the number of the started exchange after this text, so the device name
    // tells which start it came from. Read and verify are the first and third and open ttyUSB1 and
    // ttyUSB3; write and restore open ttyUSB2 and ttyUSB4.
    window.deviceAtStart = "/dev/ttyUSB";
    commands.readRadio();
    clock.runUntilIdle();
    commands.writeRadio();
    clock.runUntilIdle();
    commands.verifyRadio();
    clock.runUntilIdle();
    commands.restoreRadio(file);
    clock.runUntilIdle();
    EXPECT_EQ(window.exchangesStarted, 4);
    EXPECT_EQ(readPort.openedDevices, (std::vector<std::string>{"/dev/ttyUSB1", "/dev/ttyUSB3"}));
    EXPECT_EQ(writePort.openedDevices, (std::vector<std::string>{"/dev/ttyUSB2", "/dev/ttyUSB4"}));
}

TEST_F(RadioLinkCommandsTest, ReadThatTimesOutLeavesImageAndScreenAsTheyWere) {
    // The handshake takes three tool frames, 0 to 2, and each block read takes two, the request
    // and its acknowledgement. Index 3 + 2 * 64 = 131 is therefore the request for block 64, so
    // the read fails after half the memory has arrived, and none of it may reach the image.
    readRadio.answerFrame(3 + 2 * 64, std::nullopt);
    commands.readRadio();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"connError"});
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked[0].text, "The radio does not answer.");
    EXPECT_EQ(
        prompts.asked[0].detail,
        "No reply from the radio on /dev/ttyUSB0.\nCheck Connection... (lowband-cli doctor) can tell why.");
    EXPECT_EQ(window.calls, (std::vector<std::string>{"lock Transfer", "showProgress", "resetProgress 128",
                                                      "hideProgress", "release Transfer"}));
    EXPECT_EQ(image, before);
    EXPECT_FALSE(commands.radioWasRead());
    EXPECT_FALSE(readPort.isOpen());
}

// Read and write report a port that cannot be opened the same way.
class OpenFailureTest : public RadioLinkCommandsTest, public ::testing::WithParamInterface<bool> {};

// Runs once with false for the read and once with true for the write. The last prompt is the one
// checked, because a write has already asked MsgWrite before it tries the port.
TEST_P(OpenFailureTest, ShowsMsgComErrorWithTheCauseAndLeavesNoLock) {
    const bool writing = GetParam();
    ScriptedSerial& port = writing ? writePort : readPort;
    port.openSucceeds = false;
    port.openError = {SerialOpenError::Kind::PermissionDenied, "/dev/ttyUSB0",
                      TextMessage::of("SerialNoPermission", "/dev/ttyUSB0", "dialout")};
    writing ? commands.writeRadio() : commands.readRadio();
    clock.runUntilIdle();

    ASSERT_EQ(prompts.asked.back().key, "MsgComError");
    EXPECT_EQ(prompts.asked.back().kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked.back().detail,
              texts.text(TextMessage::of("SerialNoPermission", "/dev/ttyUSB0", "dialout")) +
                  "\nCheck Connection... (lowband-cli doctor) can tell why.");
    // The window is locked only once the port is open, so a failed open must leave no lock behind.
    // A write has shown the progress display by then and has to hide it again.
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "lock Transfer"), 0);
    if (writing) {
        EXPECT_EQ(window.calls.back(), "hideProgress");
    }
    EXPECT_FALSE(commands.running());
    EXPECT_TRUE(port.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, OpenFailureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Write" : "Read"; });

TEST_F(RadioLinkCommandsTest, WriteWithAnEmptyTableStopsAtMsgIsempty) {
    window.tableEmpty = true;
    commands.writeRadio();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgIsempty"});
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
    // The pending cell edit is committed before the table is tested for being empty, so text still
    // in an editor is taken into account. Nothing after that point may run, the question and the
    // port included.
    EXPECT_EQ(window.calls, std::vector<std::string>{"commitPendingCellEdit"});
    EXPECT_EQ(writePort.opens, 0);
}

TEST_F(RadioLinkCommandsTest, WriteStopsAtACellBeingEditedThatCannotStand) {
    window.cellEditAccepted = false; // the window has said what is wrong with it
    commands.writeRadio();
    clock.runUntilIdle();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(window.calls, std::vector<std::string>{"commitPendingCellEdit"});
    EXPECT_EQ(writePort.opens, 0);
}

TEST_F(RadioLinkCommandsTest, WriteAnsweredNoHidesTheEditorsAndChangesNothing) {
    prompts.answers["MsgWrite"] = PromptAnswer::No;
    commands.writeRadio();
    clock.runUntilIdle();
    EXPECT_EQ(window.calls, std::vector<std::string>{"commitPendingCellEdit"});
    EXPECT_EQ(image, before);
    EXPECT_EQ(writePort.opens, 0);
}

TEST_F(RadioLinkCommandsTest, WriteSendsTheImageBuiltFromTheScreen) {
    // The hook changes the image when the window is told to build it, as edits on screen would.
    // Finding 0x42 in the radio proves that the write sends the image as it is after the build,
    // not an earlier copy.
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
    commands.writeRadio();
    clock.runUntilIdle();

    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgWrite", "MsgoperatingSuccess"}));
    // The success box appears while the window is still locked and the port open; release and
    // close follow once it is answered. The image is built before the lock, so a cell that cannot
    // be encoded stops the write before any port is opened.
    EXPECT_EQ(callsWhenSuccessShown,
              (std::vector<std::string>{"commitPendingCellEdit", "showProgress", "buildImage",
                                        "resetProgress 122", "lock Transfer", "showProgress"}));
    EXPECT_EQ(window.calls.back(), "release Transfer");
    EXPECT_FALSE(writePort.isOpen());
    EXPECT_EQ(writeRadio.memory.block(2)[0], 0x42);
    for (int k = 0; k < 128; ++k) {
        // Blocks 0 to 122 are written, 123 in all, and blocks 123 to 127 must keep what the radio
        // held before.
        EXPECT_TRUE(std::ranges::equal(writeRadio.memory.block(k), (k <= 122 ? image : radioBefore).block(k)))
            << "block " << k;
    }
    EXPECT_EQ(window.labels.front(), "Writing block 0");
    EXPECT_EQ(window.labels.back(), "Writing block 123");
    EXPECT_EQ(window.position, 122);
}

TEST_F(RadioLinkCommandsTest, WriteOfACellTheImageCannotHoldSendsNothing) {
    // A false return from the build ends the write without another prompt from the commands, so
    // MsgWrite stays the only key.
    window.build = [] { return false; }; // the window has said which cell
    commands.writeRadio();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgWrite"});
    EXPECT_EQ(window.calls.back(), "hideProgress");
    EXPECT_EQ(writePort.opens, 0);
}

TEST_F(RadioLinkCommandsTest, CancelEndsTheRunningReadAndReleasesTheWindow) {
    readRadio.alter = [this](int index, const std::vector<std::uint8_t>&, RadioModel::Answer a) {
        // Index 3 + 2 * 10 = 23 is the request for block 10. The cancel is posted to the clock
        // instead of called here, because this hook runs while the port is still delivering the
        // byte that completed the frame.
        if (index == 3 + 2 * 10) {
            clock.post([this] { commands.cancelExchange(); });
        }
        return a;
    };
    commands.readRadio();
    clock.runUntilIdle();
    EXPECT_EQ(window.calls.back(), "release Transfer");
    EXPECT_EQ(commands.exchangeKind(), RadioLinkCommands::ExchangeKind::None);
    EXPECT_FALSE(readPort.isOpen());
    EXPECT_FALSE(commands.running());
    EXPECT_TRUE(prompts.asked.empty()) << "no time-out box after a cancel";
    EXPECT_EQ(image, before);
}

// One moment and answer for a cancelled write. When duringBlocks is false no question is expected,
// so the answer No in that case would show up as a write that went on if the question were asked
// after all.
struct StopCase {
    const char* name;
    bool duringBlocks;     // cancelled while blocks go out, else during the backup read
    PromptAnswer answer;   // to the question, when there is one
    bool stops;
};

class StopWhileWritingTest : public RadioLinkCommandsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopWhileWritingTest, OnlyAStopOnceBlocksGoOutIsAskedFirstWithNoAsTheDefault) {
    const StopCase& c = GetParam();
    options.backup = true;
    prompts.answers["MsgStopWrite"] = c.answer;
    const RadioImage radioBefore = writeRadio.memory;
    RadioModel& cancelled = c.duringBlocks ? writeRadio : readRadio;
    cancelled.alter = [this](int index, const std::vector<std::uint8_t>&, RadioModel::Answer a) {
        // The same index means different blocks on the two radios. A write sends one frame per
        // block, so 23 is block 20 going out; the backup read uses two per block, so 23 is the
        // request for block 10.
        if (index == 3 + 20) {
            clock.post([this] { commands.cancelExchange(); });
        }
        return a;
    };
    commands.writeRadio();
    clock.runUntilIdle();

    const std::vector<std::string> keys = prompts.keys();
    const bool asked = std::ranges::count(keys, "MsgStopWrite") == 1;
    EXPECT_EQ(asked, c.duringBlocks);
    if (asked) {
        const Prompt& question = *std::ranges::find(prompts.asked, "MsgStopWrite", &Prompt::key);
        EXPECT_TRUE(question.defaultNo);
        EXPECT_EQ(question.kind, PromptKind::QuestionYesNo);
    }
    EXPECT_EQ(std::ranges::count(keys, "MsgoperatingSuccess") == 1, !c.stops);
    // Only a stop during the backup read leaves the radio as it was. A stop among the blocks comes
    // after some have been stored.
    EXPECT_EQ(writeRadio.memory == radioBefore, c.stops && !c.duringBlocks);
    // The last channel's first block is far behind block 20, so it tells whether the write went
    // on. It holds just the two frequencies, which come from the image even when the write is
    // merged with the backup, and so it can be compared with the image directly.
    const int late = channelBlock(RadioImage::kChannelCount); // sent after the stop was asked for
    EXPECT_EQ(std::ranges::equal(writeRadio.memory.block(late), image.block(late)), !c.stops);
    EXPECT_FALSE(commands.running());
    EXPECT_EQ(window.calls.back(), "release Transfer");
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopWhileWritingTest,
    ::testing::Values(StopCase{"BackupReadStopsAtOnce", false, PromptAnswer::No, true},
                      StopCase{"WriteKeptOnWhenAnsweredNo", true, PromptAnswer::No, false},
                      StopCase{"WriteStoppedWhenAnsweredYes", true, PromptAnswer::Yes, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(RadioLinkCommandsTest, WriteWithBackupReadsTheRadioFirstAndKeepsItsMemory) {
    options.backup = true;
    const RadioImage radioBefore = readRadio.memory;
    commands.writeRadio();
    clock.runUntilIdle();

    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgWrite", "MsgoperatingSuccess"}));
    // The backup is read through readPort, so it has to equal the memory of readRadio, while the
    // blocks are sent to writeRadio. The fingerprint is made from the identification and the
    // memory of the radio that was read.
    const std::vector<BackupEntry> kept = backups.list(kWriteBackup);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ChannelDataFile::load(kept[0].file), radioBefore);
    EXPECT_EQ(commands.lastBackup(), kept[0].file);
    // The progress display is reset twice: to 128 for the backup read and to 122 for the write
    // that follows it.
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "resetProgress 128"), 1);
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "resetProgress 122"), 1);
    EXPECT_EQ(window.calls.back(), "release Transfer");
    // The channels go over the memory just read: every other byte stays the radio's.
    const RadioImage sent = mergePlan(image, radioBefore);
    for (int k = 0; k <= RadioImage::kLastWrittenBlock; ++k) {
        EXPECT_TRUE(std::ranges::equal(writeRadio.memory.block(k), sent.block(k))) << "block " << k;
    }
    EXPECT_TRUE(std::ranges::equal(writeRadio.memory.block(40), image.block(40)));
    EXPECT_EQ(kept[0].fingerprint, radioFingerprint(readRadio.identification, radioBefore));
}

// Builds its own objects instead of using the fixture, whose backup store has a folder from the
// start. One port and one radio serve both directions here, so zero opens means that neither a
// backup read nor a write was begun. The loop makes a fresh set for each answer, so the second
// round starts without prompts or memory from the first.
TEST(RadioLinkCommandsNoBackupFolder, AWriteAsksBeforeTouchingTheRadioAndGoesOnOnlyWithYes) {
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        VirtualClock clock;
        ScriptedSerial port{clock};
        RadioModel radio{clock, port};
        RadioImage image;
        image.bytes().fill(0x5A);
        const RadioImage radioBefore = radio.memory;
        ScriptedPrompts prompts;
        prompts.answers["MsgNoBackupFolderAsk"] = answer;
        prompts.answers["MsgWriteConcerns"] = PromptAnswer::Yes; // its bytes are no channels
        LanguageTexts texts;
        RecordingWindow window{image};
        FixedLinkOptions options;
        options.backup = true;
        const BackupStore nowhere{std::filesystem::path()};
        RadioLinkCommands commands{clock,  port,    port,  window,  window, window,
                                   window, prompts, texts, options, nowhere};
        commands.writeRadio();
        clock.runUntilIdle();
        const std::vector<std::string> asked = prompts.keys();
        const auto question = std::find(asked.begin(), asked.end(), "MsgNoBackupFolderAsk");
        ASSERT_NE(question, asked.end());
        // keys() lists the prompts in the order they were asked, so a position in it is also the
        // position in asked.
        EXPECT_TRUE(prompts.asked[static_cast<std::size_t>(question - asked.begin())].defaultNo);
        if (answer == PromptAnswer::No) {
            EXPECT_EQ(port.opens, 0);
            EXPECT_EQ(radio.memory, radioBefore);
        } else {
            EXPECT_EQ(prompts.keys().back(), "MsgoperatingSuccess");
            EXPECT_TRUE(std::ranges::equal(radio.memory.block(40), image.block(40)));
        }
    }
}

TEST_F(RadioLinkCommandsTest, WriteThatStopsPartWaySaysHowManyBlocksTheRadioTookAndHowToRecover) {
    // Writing takes one frame per block after the three of the handshake, so index 3 + 51 is block
    // 51. Its acknowledgement is dropped, which leaves blocks 0 to 50 confirmed: 51 of 123.
    // RadioModel stores the block before the answer is removed, so the count is of confirmed
    // blocks, not of stored ones.
    writeRadio.answerFrame(3 + 51, std::nullopt);
    commands.writeRadio();
    clock.runUntilIdle();
    ASSERT_EQ(prompts.keys().back(), "connError");
    const std::string& text = prompts.asked.back().text;
    EXPECT_NE(text.find("The radio does not answer."), std::string::npos) << text;
    EXPECT_NE(text.find("after 51 of 123 blocks"), std::string::npos) << text;
    EXPECT_NE(text.find("Write again"), std::string::npos) << text;
    EXPECT_EQ(window.calls.back(), "release Transfer");
}

TEST_F(RadioLinkCommandsTest, WriteToARadioOfAnotherBandAsksWithNoAsTheDefault) {
    image[RadioImage::kBandCodeAddress] = 0xF4;
    // Byte 5 of the identification carries the band code of the radio, here 0xF6 for M3, against
    // 0xF4 for M1 in the image. The radio has to be asked for it first, so the port is opened
    // before this question, and a No must close it and release the window with no block sent.
    writeRadio.identification[5] = 0xF6;
    const RadioImage radioBefore = writeRadio.memory;
    prompts.answers["MsgBandDiffers"] = PromptAnswer::No;
    commands.writeRadio();
    clock.runUntilIdle();

    ASSERT_EQ(prompts.keys(), (std::vector<std::string>{"MsgWrite", "MsgBandDiffers"}));
    EXPECT_TRUE(prompts.asked[1].defaultNo);
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::QuestionYesNo);
    EXPECT_EQ(
        prompts.asked[1].text,
        "The radio is set for M3:43-46.9875 MHz; the channels are for M1:35-38.9875 MHz. Write anyway?");
    EXPECT_EQ(writeRadio.memory, radioBefore);
    EXPECT_FALSE(writePort.isOpen());
    EXPECT_EQ(window.calls.back(), "release Transfer");
}

TEST_F(RadioLinkCommandsTest, VerifyListsWhatTheRadioHoldsOtherwiseAndLeavesTheImage) {
    readRadio.memory = image;
    // Byte 1 of the third record, at 0x010 + 2 * 16, changes 00 00 65 03 into 00 42 65 03. The
    // report names the value of the image first and that of the radio second, and lists places by
    // channel and field, not by block.
    readRadio.memory[0x010 + 2 * 16 + 1] = 0x42; // channel 3, receive frequency
    readRadio.memory[0x3C1] = 0x03;              // squelch
    commands.verifyRadio();
    clock.runUntilIdle();

    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"MsgVerifyDiffers"});
    EXPECT_EQ(prompts.asked[0].text, "The radio differs from the channels in 2 places:");
    EXPECT_EQ(prompts.asked[0].detail,
              "channel 3 receive frequency: 00 00 65 03 -> 00 42 65 03\nsquelch: 5A -> 03\n");
    EXPECT_EQ(image, before);
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "showImage"), 0);
    EXPECT_FALSE(commands.radioWasRead()) << "a verify is no read of the radio into the window";
}

TEST_F(RadioLinkCommandsTest, VerifyOfARadioThatHoldsTheChannelsSaysSo) {
    readRadio.memory = image;
    commands.verifyRadio();
    clock.runUntilIdle();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgVerifyMatch"});
}

TEST_F(RadioLinkCommandsTest, RestoreWritesTheBackupAsItIsAndLeavesTheScreen) {
    RadioImage backup;
    // The value differs from the image and from the radio's own memory, so each block shows which
    // of the three it came from. The file goes out as it stands: no screen build and no concerns
    // question are expected, and the blocks after 122 keep the radio's content.
    backup.bytes().fill(0x33);
    const std::filesystem::path file = folder.path() / "kept.dat";
    ChannelDataFile::save(file, backup);
    const RadioImage radioBefore = writeRadio.memory;
    commands.restoreRadio(file);
    clock.runUntilIdle();

    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgRestore", "MsgoperatingSuccess"}));
    EXPECT_EQ(prompts.asked[0].detail, file.string());
    for (int k = 0; k < 128; ++k) {
        EXPECT_TRUE(
            std::ranges::equal(writeRadio.memory.block(k), (k <= 122 ? backup : radioBefore).block(k)))
            << "block " << k;
    }
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "buildImage"), 0);
    EXPECT_EQ(image, before);
}

TEST_F(RadioLinkCommandsTest, WriteOfChannelsTheRadioWouldMisbehaveWithAsksWithNoAsTheDefault) {
    window.build = [this] {
        // The top byte of the receive frequency turns 00 00 65 03 into 00 00 65 05, which reads as
        // 56.50000 MHz.
        image[0x010 + 3] = 0x05; // channel 1 receive 56.50000 MHz on an M1 radio
        return true;
    };
    const RadioImage radioBefore = writeRadio.memory;
    prompts.answers["MsgWriteConcerns"] = PromptAnswer::No;
    commands.writeRadio();
    clock.runUntilIdle();

    ASSERT_EQ(prompts.keys(), (std::vector<std::string>{"MsgWrite", "MsgWriteConcerns"}));
    EXPECT_EQ(prompts.asked[1].kind, PromptKind::QuestionYesNo);
    EXPECT_TRUE(prompts.asked[1].defaultNo);
    EXPECT_EQ(prompts.asked[1].detail,
              "channel 1 receive frequency: 56.50000 MHz lies outside M1:35-38.9875 MHz\n");
    // The concerns are raised from the built image alone, so a No leaves the port unopened and
    // only the progress display has to be hidden.
    EXPECT_EQ(writePort.opens, 0);
    EXPECT_EQ(writeRadio.memory, radioBefore);
    EXPECT_EQ(window.calls.back(), "hideProgress");

    // The same commands object is used again, which also shows that a declined write leaves it
    // ready for the next one.
    prompts.answers["MsgWriteConcerns"] = PromptAnswer::Yes;
    commands.writeRadio();
    clock.runUntilIdle();
    EXPECT_EQ(writeRadio.memory[0x010 + 3], 0x05) << "written once the user agrees";
}

// The offer of a write the program did not live to finish, answered each way.
struct OfferCase {
    const char* name;
    PromptAnswer answer;
    bool restored;
    bool opened;
    bool entryStays;
};

// GoogleTest finds this overload by the argument's type. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

// Starts each case with one unfinished write on record and its backup on disk. The base fixture is
// complete before these members are built, so folder can be used in their initialisers, and the
// constructor body needs both backupFile and store.
class UnfinishedWriteOffer : public RadioLinkCommandsTest, public ::testing::WithParamInterface<OfferCase> {
protected:
    UnfinishedWriteOffer() {
        backup.bytes().fill(0x33);
        ChannelDataFile::save(backupFile, backup);
        commands.recordUnfinishedWritesIn(store);
        store.record({"/dev/ttyUSB7", "50 4C 42 34 37 F4 01 00", backupFile, "", "2026-12-25 17:30:00"});
        // The short text shows each argument in its place, so the test can check the device, the
        // identification and the time without depending on the wording of the real message.
        texts.set("MsgUnfinishedWrite", "%1|%2|%3");
        texts.set("MsgBackupKept", "kept in %1");
        texts.set("MsgUnfinishedMix", "mixed");
    }

    RadioImage backup;
    std::filesystem::path backupFile = folder.path() / "before-write_x.dat";
    UnfinishedWriteStore store{folder.path() / "unfinished-write.ini"};
};

TEST_P(UnfinishedWriteOffer, RestoresOpensOrWaits) {
    const OfferCase& c = GetParam();
    const RadioImage radioBefore = writeRadio.memory;
    prompts.answers["MsgUnfinishedWrite"] = c.answer;
    std::vector<std::filesystem::path> opened;
    commands.offerUnfinishedWrite([&](const std::filesystem::path& file) { opened.push_back(file); });
    clock.runUntilIdle();

    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::QuestionRestoreOpenLater);
    EXPECT_EQ(prompts.asked[0].text, "/dev/ttyUSB7|50 4C 42 34 37 F4 01 00|2026-12-25 17:30:00\nmixed");
    EXPECT_EQ(prompts.asked[0].detail, "kept in " + backupFile.string());
    EXPECT_EQ(opened, c.opened ? std::vector<std::filesystem::path>{backupFile}
                               : std::vector<std::filesystem::path>{});
    if (c.restored) {
        // The offer itself counts as consent, so MsgRestore must not follow it.
        EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgUnfinishedWrite", "MsgoperatingSuccess"}))
            << "no second question";
        for (int k = 0; k < 128; ++k) {
            EXPECT_TRUE(
                std::ranges::equal(writeRadio.memory.block(k), (k <= 122 ? backup : radioBefore).block(k)))
                << "block " << k;
        }
    } else {
        EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgUnfinishedWrite"});
        EXPECT_EQ(writePort.opens, 0);
    }
    // Only a finished restore clears the entry. Opening the backup or choosing Later keeps it, so
    // the offer can be made again.
    EXPECT_EQ(store.load().has_value(), c.entryStays);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnfinishedWriteOffer,
                         ::testing::Values(OfferCase{"RestoreNow", PromptAnswer::Restore, true, false, false},
                                           OfferCase{"OpenTheBackup", PromptAnswer::Open, false, true, true},
                                           OfferCase{"Later", PromptAnswer::Later, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioLinkCommandsTest, NoUnfinishedWriteOffersNothing) {
    // No write is recorded in this store, so the offer has to return without a prompt and without
    // calling the open function, which would fail the test.
    const UnfinishedWriteStore store(folder.path() / "unfinished-write.ini");
    commands.recordUnfinishedWritesIn(store);
    commands.offerUnfinishedWrite([](const std::filesystem::path&) { ADD_FAILURE() << "nothing to open"; });
    EXPECT_TRUE(prompts.asked.empty());
}

} // namespace
} // namespace lowband::testing
