// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/AlignmentExchanges.h"

#include "testmode/TestFrames.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace lowband {

namespace {

using Reply = AdjustItemInfo::Reply;

// Indexed by adjustment item.
constexpr std::array<AdjustItemInfo, kAdjustItemCount> kItems{{
    {"Frenq", 7, false, 'f', Reply::Ack, 22, 222, false},
    {"RF", 3, false, 'P', Reply::Ack, 23, 233, false},
    {"Power", 0, true, 'B', Reply::BReply, 24, 244, false},
    {"NoiseClose", 1, true, 'M', Reply::GReply, 25, 255, true},
    {"NoiseOpen", 2, true, 'm', Reply::GReply, 26, 266, true},
    {"QTW", 4, false, 'Q', Reply::Ack, 265, 267, false},
    {"DQTW", 5, false, 'D', Reply::Ack, 2606, 268, false},
    {"QTN", 8, false, 'Q', Reply::Ack, 2607, 269, false},
    {"DQTN", 9, false, 'D', Reply::Ack, 2608, 270, false},
}};

// Sent before every item's opening frames and after every finished value.
const std::array<std::vector<std::uint8_t>, 4> kPreamble{keyFrame(0x13, 0x01), keyFrame(0x17, 0x01),
                                                         keyFrame(0x13, 0x02), keyFrame(0x17, 0x02)};

// The first frame is sent in state FirstOpening and the last in LastOpening, so an item needs
// exactly two frames more than middleOpeningStates() lists for it: four for item 4, three for
// items 7 and 8, two for the others.
std::vector<std::vector<std::uint8_t>> openingFrames(int item) {
    switch (item) {
    case 0:
        return {keyFrame(0x17, 0x01), keyFrame(0x17, 0x02)};
    case 1:
        return {keyFrame(0x11, 0x01), keyFrame(0x11, 0x02)};
    case 2:
        return {keyFrame(0x16, 0x01), keyFrame(0x16, 0x02)};
    case 3:
        return {keyFrame(0x12, 0x01), keyFrame(0x12, 0x02)};
    case 4:
        return {keyFrame(0x12, 0x01), keyFrame(0x17, 0x02), keyFrame(0x12, 0x01), keyFrame(0x12, 0x02)};
    case 5:
        return {keyFrame(0x14, 0x01), keyFrame(0x14, 0x02)};
    case 6:
        return {keyFrame(0x15, 0x01), keyFrame(0x15, 0x02)};
    case 7:
        return {narrowFrame(), keyFrame(0x14, 0x01), keyFrame(0x14, 0x02)};
    default:
        return {narrowFrame(), keyFrame(0x15, 0x01), keyFrame(0x15, 0x02)};
    }
}

// The states between the first and the last opening frame, each sending the
// next frame: item 4 has two, items 7 and 8 one.
std::vector<int> middleOpeningStates(int item) {
    switch (item) {
    case 4:
        return {AlignmentExchanges::Item4Second, AlignmentExchanges::Item4Third};
    case 7:
        return {AlignmentExchanges::Item7Second};
    case 8:
        return {AlignmentExchanges::Item8Second};
    default:
        return {};
    }
}

// The reverse of middleOpeningStates(): a state added to one must be added to the other, or its
// reply is refused.
int middleItemOf(int state) {
    switch (state) {
    case AlignmentExchanges::Item4Second:
    case AlignmentExchanges::Item4Third:
        return 4;
    case AlignmentExchanges::Item7Second:
        return 7;
    case AlignmentExchanges::Item8Second:
        return 8;
    default:
        return -1;
    }
}

// Step and finish numbers are all different in kItems, so a state names one item at most: 25 is a
// step of item 3, 255 its finish. Other states give -1.
int itemOfStepState(int state) {
    for (int i = 0; i < kAdjustItemCount; ++i) {
        if (kItems[static_cast<std::size_t>(i)].stepState == state) {
            return i;
        }
    }
    return -1;
}

int itemOfFinishState(int state) {
    for (int i = 0; i < kAdjustItemCount; ++i) {
        if (kItems[static_cast<std::size_t>(i)].finishState == state) {
            return i;
        }
    }
    return -1;
}

// States whose reply is the lone 06 whatever the item.
bool isAckState(int state) {
    // These are ranges over the enumerators' numbers, so a state's place in the enum decides
    // whether a lone 06 is accepted for it.
    return (state >= AlignmentExchanges::SetChannel && state <= AlignmentExchanges::FineTone) ||
           (state >= AlignmentExchanges::ChoosePreamble1 && state <= AlignmentExchanges::ChoosePreamble4) ||
           (state >= AlignmentExchanges::FirstOpening && state <= AlignmentExchanges::ValueSent) ||
           (state >= AlignmentExchanges::FinishPreamble2 && state <= AlignmentExchanges::FinishDone);
}

} // namespace

const AdjustItemInfo& adjustItemOf(int item) {
    if (item < 0 || item >= kAdjustItemCount) {
        throw std::out_of_range("no adjustment item " + std::to_string(item));
    }
    return kItems[static_cast<std::size_t>(item)];
}

// Goes from a place in the alignment values back to the item: 7 gives item 0, while 6 belongs to
// no item and gives -1.
int adjustItemOfByte(int index) {
    const auto found = std::find_if(kItems.begin(), kItems.end(),
                                    [index](const AdjustItemInfo& info) { return info.valueIndex == index; });
    return found == kItems.end() ? -1 : static_cast<int>(found - kItems.begin());
}

AlignmentExchanges::AlignmentExchanges(TestExchangeLine& line, AlignmentListener& listener)
    : line_(line), listener_(listener) {}

AlignmentExchanges::~AlignmentExchanges() {
    cancelPending();
}

// A finish waiting for its timer counts as running although nothing has been sent yet; otherwise
// another exchange could start during the pause. Link states -1 and 11 count as idle.
bool AlignmentExchanges::running() const {
    const int state = line_.linkState();
    return finishPending_ || (state != -1 && state != 11);
}

// Dropping the only shared pointer expires the token held by the posted task, which then returns
// before it touches this object. The destructor relies on that.
void AlignmentExchanges::cancelPending() {
    finishPending_ = false;
    pendingToken_.reset();
}

AlignmentExchanges::Start AlignmentExchanges::set(int position, std::string_view toneText) {
    return startChannelAndTone(position, toneText, SetChannel);
}

AlignmentExchanges::Start AlignmentExchanges::fineAdjust(int position, std::string_view toneText) {
    return startChannelAndTone(position, toneText, FineChannel);
}

AlignmentExchanges::Start AlignmentExchanges::startChannelAndTone(int position, std::string_view toneText,
                                                                  int firstState) {
    if (running()) {
        return Start::HeldBack;
    }
    if (position <= 0) {
        return Start::NoTestChannel;
    }
    // The tone frame is built before any member changes, so if building it throws, the frames of
    // the previous exchange stay as they were.
    std::vector<std::uint8_t> tone = toneFrame(toneText);
    // The channel frame is kept after this exchange: choose() starts with it and finish() ends
    // with it.
    channelFrame_ = channelFrame(position);
    toneFrame_ = std::move(tone);
    line_.sendAndWait(channelFrame_, 1, firstState);
    return Start::Started;
}

AlignmentExchanges::Start AlignmentExchanges::choose(int item) {
    const AdjustItemInfo& info = adjustItemOf(item);
    if (running()) {
        return Start::HeldBack;
    }
    // No channel frame means neither set() nor fineAdjust() has started an exchange yet.
    if (channelFrame_.empty()) {
        return Start::NoTestChannel;
    }
    opening_ = openingFrames(item);
    // The stored byte goes into the frame as it is, without the conversion that itemValueFrame()
    // applies to a shown value. ValueShown later reads it back from this frame.
    chosenValueFrame_ =
        valueFrame(info.letter, line_.alignmentValues()[static_cast<std::size_t>(info.valueIndex)]);
    adjustItem_ = item;
    // In this run a state names the frame to send next: the channel frame goes out now, and its
    // reply in ChoosePreamble1 sends the first preamble frame.
    line_.sendAndWait(channelFrame_, 1, ChoosePreamble1);
    return Start::Started;
}

AlignmentExchanges::Start AlignmentExchanges::step(int direction) {
    if (!adjusting_) {
        return Start::NotAdjusting;
    }
    if (running()) {
        return Start::HeldBack;
    }
    // Zero steps down like a negative direction, and at 0 or 255 the same value is sent again.
    // Only stepPosition_ moves here; shownValue_ follows when the reply is accepted. From 100, a
    // step up sends 101 while shownValue_ is still 100.
    stepPosition_ = std::clamp(stepPosition_ + (direction > 0 ? 1 : -1), 0, 255);
    sendValue(stepPosition_, adjustItemOf(adjustItem_).stepState);
    return Start::Started;
}

AlignmentExchanges::Start AlignmentExchanges::finish() {
    if (!adjusting_) {
        return Start::NotAdjusting;
    }
    if (running()) {
        return Start::HeldBack;
    }
    // The radio wants a short pause before the final value; a timer, not a sleep.
    finishPending_ = true;
    pendingToken_ = std::make_shared<int>(0);
    // The task holds its own token weakly, so one left from a cancelled finish stays dead even
    // when a later finish has made a new token.
    std::weak_ptr<int> token = pendingToken_;
    line_.scheduler().postAfter(20, [this, token] {
        if (token.expired()) {
            return;
        }
        cancelPending();
        const AdjustItemInfo& info = adjustItemOf(adjustItem_);
        // The final value is the last one the radio answered, not stepPosition_. Byte 1 of the
        // frame is the value as sent, so the table keeps the converted byte rather than the shown
        // number.
        const std::vector<std::uint8_t> frame = itemValueFrame(adjustItem_, shownValue_);
        line_.alignmentValues()[static_cast<std::size_t>(info.valueIndex)] = frame[1];
        line_.sendAndWait(frame, receiveThreshold(adjustItem_), info.finishState);
    });
    return Start::Started;
}

// The same shown() conversion turns a shown value into a byte here and a byte into a shown value
// in advance(), so it has to be its own inverse.
std::vector<std::uint8_t> AlignmentExchanges::itemValueFrame(int item, int shown) const {
    const AdjustItemInfo& info = adjustItemOf(item);
    return valueFrame(info.letter, static_cast<std::uint8_t>(info.shown(shown)));
}

void AlignmentExchanges::sendValue(int shown, int nextState) {
    line_.sendAndWait(itemValueFrame(adjustItem_, shown), receiveThreshold(adjustItem_), nextState);
}

// Bytes to wait for: one for the lone 06, three for the longer replies, such as 62 4E 06. It must
// agree with the lengths in replyMatches().
int AlignmentExchanges::receiveThreshold(int item) {
    return adjustItemOf(item).reply == Reply::Ack ? 1 : 3;
}

bool AlignmentExchanges::replyMatches(Reply reply, const std::string& replyHex) {
    switch (reply) {
    case Reply::Ack:
        return replyHex == "06";
    case Reply::BReply:
        return replyHex == "624E06" || replyHex == "624C06";
    case Reply::GReply:
        return replyHex == "470006";
    }
    return false;
}

// Checks the reply to the frame that was sent along with `state`. Shared states take the lone 06,
// while a step, a finish or a middle opening state must also belong to the chosen item. An unknown
// state is refused.
bool AlignmentExchanges::acceptsReply(int state, const std::string& replyHex) const {
    if (state == ValueShown) {
        return replyMatches(adjustItemOf(adjustItem_).reply, replyHex);
    }
    if (const int item = middleItemOf(state); item >= 0) {
        return item == adjustItem_ && replyHex == "06";
    }
    if (isAckState(state)) {
        return replyHex == "06";
    }
    int item = itemOfStepState(state);
    if (item < 0) {
        item = itemOfFinishState(state);
    }
    return item >= 0 && item == adjustItem_ && replyMatches(adjustItemOf(item).reply, replyHex);
}

// Takes the step that follows an accepted reply: sends the next frame with the state that will
// handle its answer, or ends the exchange. Where an exchange ends, endExchange() comes before the
// listener is told. False means the state is none of these.
bool AlignmentExchanges::advance(int state) {
    switch (state) {
    case SetChannel:
        line_.sendAndWait(toneFrame_, 1, SetTone);
        return true;
    case SetTone:
        line_.sendAndWait(keyFrame(0x11, 0x01), 1, SetKey);
        return true;
    case SetKey:
        line_.endExchange();
        listener_.setDone();
        return true;
    case FineChannel:
        line_.sendAndWait(toneFrame_, 1, FineTone);
        return true;
    case FineTone:
        line_.endExchange();
        listener_.choosingOpened();
        return true;
    case FirstOpening: {
        // An item with only two opening frames has no middle states and goes straight to
        // LastOpening.
        const std::vector<int> middle = middleOpeningStates(adjustItem_);
        line_.sendAndWait(opening_.front(), 1, middle.empty() ? LastOpening : middle.front());
        return true;
    }
    case LastOpening:
        line_.sendAndWait(opening_.back(), 1, ValueSent);
        return true;
    case ValueSent:
        line_.sendAndWait(chosenValueFrame_, receiveThreshold(adjustItem_), ValueShown);
        return true;
    case ValueShown: {
        shownValue_ = adjustItemOf(adjustItem_).shown(chosenValueFrame_[1]);
        stepPosition_ = shownValue_;
        // From here on step() and finish() are let through, both starting from the value just
        // shown.
        adjusting_ = true;
        line_.endExchange();
        listener_.valueShown(adjustItem_, shownValue_);
        return true;
    }
    case FinishChannel:
        line_.sendAndWait(channelFrame_, 1, FinishDone);
        return true;
    case FinishDone: {
        const AdjustItemInfo& info = adjustItemOf(adjustItem_);
        line_.endExchange();
        // The listener gets the stored byte here, whereas valueShown() and stepAnswered() pass the
        // shown value.
        listener_.finished(adjustItem_, line_.alignmentValues()[static_cast<std::size_t>(info.valueIndex)]);
        return true;
    }
    default:
        break;
    }
    if (state >= ChoosePreamble1 && state <= ChoosePreamble4) {
        // States 1 to 4 send preamble frames 0 to 3, and the fourth leads on to the opening
        // frames.
        const int index = state - ChoosePreamble1;
        line_.sendAndWait(kPreamble[static_cast<std::size_t>(index)], 1,
                          state == ChoosePreamble4 ? FirstOpening : state + 1);
        return true;
    }
    if (const int item = middleItemOf(state); item >= 0 && item == adjustItem_) {
        const std::vector<int> middle = middleOpeningStates(item);
        const auto at = std::find(middle.begin(), middle.end(), state) - middle.begin();
        // Frame 0 has gone out already, so the state at place n sends frame n + 1. For item 4,
        // Item4Second sends frame 1 and leads to Item4Third, which sends frame 2 and leads to
        // LastOpening for frame 3.
        const auto next = at + 1;
        line_.sendAndWait(opening_[static_cast<std::size_t>(next)], 1,
                          next < static_cast<long>(middle.size()) ? middle[static_cast<std::size_t>(next)]
                                                                  : LastOpening);
        return true;
    }
    if (state >= FinishPreamble2 && state < FinishChannel) {
        // Preamble frame 0 was sent on the reply to the final value, so FinishPreamble2 sends
        // frame 1. The last of these states runs on into FinishChannel, which must therefore stay
        // three above FinishPreamble2 for all four frames to be sent.
        line_.sendAndWait(kPreamble[static_cast<std::size_t>(state - FinishPreamble2 + 1)], 1, state + 1);
        return true;
    }
    if (itemOfFinishState(state) == adjustItem_) {
        line_.sendAndWait(kPreamble[0], 1, FinishPreamble2);
        return true;
    }
    if (itemOfStepState(state) == adjustItem_) {
        // The radio has taken the step, so the position sent becomes the value that finish() will
        // use.
        shownValue_ = stepPosition_;
        line_.endExchange();
        listener_.stepAnswered(shownValue_);
        return true;
    }
    return false;
}

} // namespace lowband
