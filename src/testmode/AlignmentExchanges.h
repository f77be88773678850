// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testmode/AlignmentListener.h"
#include "testmode/TestExchangeLine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// One of the nine alignment values and how the radio takes it.
struct AdjustItemInfo {
    enum class Reply { Ack, BReply, GReply }; // 06 | 62 4E 06 or 62 4C 06 | 47 00 06

    const char* textKey;   // section cntest
    int valueIndex;        // byte of AlignmentValues
    bool inverted;         // shown value = 255 - byte (the radio's form is the byte)
    std::uint8_t letter;   // of the value frame
    Reply reply;           // to the value frame
    int stepState;         // link state while a step waits
    int finishState;       // link state while the finished value waits
    bool receiveIndicator; // the receive indicator rather than the transmit one

    // The value as the dialog shows it from the radio's form, and back: the
    // same turn both ways.
    int shown(int radioForm) const { return inverted ? 255 - radioForm : radioForm; }
};

inline constexpr int kAdjustItemCount = 9;
const AdjustItemInfo& adjustItemOf(int item);
// The adjustment (0..8) that shows alignment byte `index`; -1 for a byte none shows.
int adjustItemOfByte(int index);

// The exchanges the test dialog starts once the radio is in test mode: Set,
// Fine adjust, Choose, Step and Finish. Each sends its first frame at once and
// goes on in the test-mode link's step loop as its replies come in; each ends
// with the link idle and reports to the listener.
//
// While one runs (or the 20 ms before Finish's value frame), a new one is held
// back, so a reply never meets another exchange's state.
class AlignmentExchanges {
public:
    enum class Start {
        Started,
        HeldBack,      // an exchange is running; nothing was sent
        NoTestChannel, // the channel list is empty (position 0): the "NoTestFrenq" box
        NotAdjusting,  // no value has been shown yet: nothing happens
    };

    // Link states of the exchanges.
    enum State {
        SetChannel = 12,
        SetTone = 13,
        SetKey = 14,
        FineChannel = 15,
        FineTone = 16,
        ChoosePreamble1 = 100,
        ChoosePreamble4 = 103,
        FirstOpening = 18,
        LastOpening = 19,
        ValueSent = 20,
        ValueShown = 21,
        Item4Second = 199,
        Item4Third = 200,
        Item7Second = 257,
        Item8Second = 258,
        FinishPreamble2 = 27,
        FinishChannel = 30,
        FinishDone = 31,
    };

    AlignmentExchanges(TestExchangeLine& line, AlignmentListener& listener);
    ~AlignmentExchanges();
    AlignmentExchanges(const AlignmentExchanges&) = delete;
    AlignmentExchanges& operator=(const AlignmentExchanges&) = delete;

    // position: 1-based line of the channel list (0 = the list is empty);
    // toneText: an item of the tone list. Throws std::invalid_argument for a
    // tone text not of the list's form, before anything is sent.
    Start set(int position, std::string_view toneText);
    Start fineAdjust(int position, std::string_view toneText);
    // item 0..8, in the order of the dialog's adjustment items.
    Start choose(int item);
    // direction +1 (up arrow) or -1 (down arrow); the value is held within 0..255.
    Start step(int direction);
    Start finish();

    // A running exchange (or Finish's wait) holds back a new one.
    bool running() const;
    // Drops Finish's pending wait (test mode is being left).
    void cancelPending();

    // Does replyHex answer the exchange waiting in `state`? The link asks once
    // its entry replies have been ruled out.
    bool acceptsReply(int state, const std::string& replyHex) const;
    // The state's action once its reply is in; false when state is none of these exchanges'.
    bool advance(int state);

    int adjustItem() const { return adjustItem_; }
    bool adjusting() const { return adjusting_; }
    // The value shown on the value bar and last acknowledged.
    int shownValue() const { return shownValue_; }

private:
    Start startChannelAndTone(int position, std::string_view toneText, int firstState);
    std::vector<std::uint8_t> itemValueFrame(int item, int shown) const;
    void sendValue(int shown, int nextState);
    static bool replyMatches(AdjustItemInfo::Reply reply, const std::string& replyHex);
    static int receiveThreshold(int item);

    TestExchangeLine& line_;
    AlignmentListener& listener_;

    // Prepared by Set and Fine adjust, reused by Choose and Finish.
    std::vector<std::uint8_t> channelFrame_;
    std::vector<std::uint8_t> toneFrame_;
    std::vector<std::vector<std::uint8_t>> opening_; // the chosen item's opening frames
    std::vector<std::uint8_t> chosenValueFrame_;

    int adjustItem_ = 0;
    bool adjusting_ = false;
    int shownValue_ = 0;
    int stepPosition_ = 0;
    bool finishPending_ = false;
    std::shared_ptr<int> pendingToken_; // Finish's timer checks it is still the current one
};

} // namespace lowband
