// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialControl.h"
#include "link/StepLoop.h"
#include "link/StepScheduler.h"
#include "radio/RadioImage.h"
#include "settings/ServiceSetting.h"
#include "testmode/AlignmentExchanges.h"
#include "testmode/AlignmentListener.h"
#include "testmode/TestExchangeLine.h"
#include "testmode/TestModeListener.h"

#include <functional>
#include <string>

namespace lowband {

// Puts the radio into test mode and out of it again, and carries the alignment
// exchanges in between. The entry (48 frames, each answered before the next):
//   02 'PROGRAM' -> 06;  02 -> identification (8 bytes, 50 .. band code at byte 5);
//   06 -> 06;  blocks 2..19 and 126, 127: 52 AH AL 08 -> 57 AH AL 08 D0..D7, 06 -> 06;
//   the service string, 4B 16 01, 4B 16 02, 43 01, 53 FF 53 FF, each -> 06.
// Blocks 2..19 are only looked at; 126 and 127 fill AlignmentValues. Leaving:
//   52 03 F8 08 -> the data block of block 127 (its first byte is enough).
//
// Frames go out as they are, with neither a discard of the input before nor a
// wait for the output to drain; only the sends after the reads (service string
// to the tone pair) empty both buffers first. That is what the radio expects.
class TestModeLink : private StepLoopClient, private TestExchangeLine {
public:
    // Link states of the entry and the leaving.
    enum State {
        Idle = -1,
        ProgramSent = 1,
        IdentifySent = 2,
        AckSent = 3,
        BlockRequested = 22, // blocks 2..19
        LowBlocksDone = 4,
        Block126Requested = 44,
        Block126Done = 5,
        Block127Requested = 55,
        // 6..10: the sends after the reads, each emptying both buffers first.
        LastAckSent = 6,
        ServiceStringSent = 7,
        FirstKeySent = 8,
        SecondKeySent = 9,
        ChannelSent = 10,
        Entered = 11, // the tone pair's 06 shows the dialog
        Leaving = 1000,
    };
    static constexpr int kPollIntervalMs = 9;
    static constexpr int kFirstBlock = 2;
    static constexpr int kLastLowBlock = 19;
    static constexpr std::size_t kIdentificationSize = 8;

    // pollLimit is asked at every poll (the main window's poll limit, 230 by default).
    TestModeLink(StepScheduler& scheduler, SerialControl& serial, const RadioImage& image,
                 TestModeListener& listener, AlignmentListener& alignmentListener,
                 std::function<int()> pollLimit, std::string serviceString = kDefaultServiceString);
    ~TestModeLink() override;

    // Opens the port (unless it is open already) and starts a fresh entry. False,
    // with the cause in error, when the port cannot be opened; nothing is sent then.
    bool start(const std::string& device, SerialOpenError& error);
    // Takes the radio out of test mode from any state: the leave request, then
    // the port is closed when the radio answers or the poll limit has passed.
    void leaveTestMode();
    // The dialog's showing has ended.
    void dialogClosed();

    AlignmentExchanges& alignment() { return alignment_; }

    // From start until test mode is over and the port closed.
    bool running() const { return serial_.isOpen(); }

    int linkState() const override { return linkState_; }
    bool bandMismatch() const { return bandMismatch_; }
    const AlignmentValues& alignmentValuesRead() const { return alignmentValues_; }
    // The identification of the last entry, its first 8 bytes.
    const std::vector<std::uint8_t>& identification() const { return identification_; }
    const std::string& device() const { return device_; }
    int waitCount() const { return loop_.waitCount(); }

private:
    // StepLoopClient
    void startStep() override;
    void repliedStep() override;
    void replyReceived(const std::string& replyHex) override;
    void gaveUp() override;
    void lineFailed(const TextMessage& message) override;

    // TestExchangeLine
    void sendAndWait(const std::vector<std::uint8_t>& frame, int receiveThreshold, int nextState) override;
    void endExchange() override;
    AlignmentValues& alignmentValues() override { return alignmentValues_; }
    StepScheduler& scheduler() override { return loop_.scheduler(); }

    void send(const std::vector<std::uint8_t>& frame, int nextState);
    void sendAfterEmptying(const std::vector<std::uint8_t>& frame, int nextState);
    void storeAlignment(const std::string& replyHex, std::size_t first);
    void closeDown();

    SerialControl& serial_;
    const RadioImage& image_;
    TestModeListener& listener_;
    StepLoop loop_;
    AlignmentExchanges alignment_;
    const std::string serviceString_;

    std::string device_;
    int linkState_ = Idle;
    int blockIndex_ = kFirstBlock;
    bool bandMismatch_ = false;
    bool entryDone_ = false; // state 11 reached: the alignment states are live
    bool inStep_ = false;
    bool finishedInStep_ = false; // the step ended an exchange: a send must post its own look
    std::uint8_t receivedBandCode_ = 0;
    AlignmentValues alignmentValues_{};
    std::vector<std::uint8_t> identification_;
};

} // namespace lowband
