// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/TestModeLink.h"

#include "link/LinkFrames.h"
#include "link/ReplyHex.h"
#include "radio/ValueEncodings.h"
#include "testmode/TestFrames.h"

#include <utility>

namespace lowband {

namespace {

// Marks the span of a step, so a send from inside it leaves the next look to the loop.
class StepScope {
public:
    explicit StepScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag on every way out of the step, including the many early returns in
    // repliedStep.
    ~StepScope() { flag_ = false; }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    bool& flag_;
};

} // namespace

// loop_ and alignment_ get *this while the members declared after them are not yet constructed, so
// their constructors must not call back into the link.
TestModeLink::TestModeLink(StepScheduler& scheduler, SerialControl& serial, const RadioImage& image,
                           TestModeListener& listener, AlignmentListener& alignmentListener,
                           std::function<int()> pollLimit, std::string serviceString)
    : serial_(serial), image_(image), listener_(listener),
      loop_(scheduler, serial, *this, kPollIntervalMs, std::move(pollLimit)),
      alignment_(*this, alignmentListener), serviceString_(std::move(serviceString)) {}

TestModeLink::~TestModeLink() {
    // Stops the loop while the members its callbacks use still exist.
    loop_.stop();
}

bool TestModeLink::start(const std::string& device, SerialOpenError& error) {
    // A port that is already open is kept, whatever device says.
    if (!serial_.isOpen() && !serial_.open(device, error)) {
        return false;
    }
    serial_.discardInput();
    // The first answer expected is the single byte 06.
    serial_.setReceiveThreshold(1);
    device_ = device;
    blockIndex_ = kFirstBlock;
    linkState_ = Idle;
    bandMismatch_ = false;
    entryDone_ = false;
    alignment_.cancelPending();
    loop_.start();
    return true;
}

void TestModeLink::leaveTestMode() {
    alignment_.cancelPending();
    if (!serial_.isOpen()) {
        // Nothing can reach the radio any more (the line failed): just close down.
        linkState_ = Idle;
        loop_.stop();
        closeDown();
        return;
    }
    serial_.setReceiveThreshold(1);
    send(leaveRequest(), Leaving);
}

// The entry leaves the state at Entered while the dialog is being shown; Idle lets gaveUp return
// without reporting a failure.
void TestModeLink::dialogClosed() {
    linkState_ = Idle;
}

void TestModeLink::startStep() {
    StepScope scope(inStep_);
    finishedInStep_ = false;
    send({ProgramCommand.begin(), ProgramCommand.end()}, ProgramSent);
}

// Runs after replyReceived has flagged an answer. The state names the last frame sent, so each
// case sends the next frame and moves the state on. The low blocks go round between AckSent and
// BlockRequested until block 19 is acknowledged.
void TestModeLink::repliedStep() {
    StepScope scope(inStep_);
    finishedInStep_ = false;
    switch (linkState_) {
    case ProgramSent:
        send({IdentifyRequest}, IdentifySent);
        return;
    case IdentifySent:
        send({AckByte}, AckSent);
        return;
    case AckSent:
        send(readRequest(blockIndex_), BlockRequested);
        // Raised once the request is out, so while the reply is awaited the index is one past the
        // requested block. The block tests in replyReceived count on this.
        ++blockIndex_;
        return;
    case LowBlocksDone:
        blockIndex_ = 126;
        send(readRequest(blockIndex_), Block126Requested);
        return;
    case Block126Requested:
        send({AckByte}, Block126Done);
        return;
    case Block126Done:
        blockIndex_ = 127;
        send(readRequest(blockIndex_), Block127Requested);
        return;
    case Block127Requested:
        send({AckByte}, LastAckSent);
        return;
    case LastAckSent:
        sendAfterEmptying({serviceString_.begin(), serviceString_.end()}, ServiceStringSent);
        return;
    case ServiceStringSent:
        sendAfterEmptying(keyFrame(0x16, 0x01), FirstKeySent);
        return;
    case FirstKeySent:
        sendAfterEmptying(keyFrame(0x16, 0x02), SecondKeySent);
        return;
    case SecondKeySent:
        sendAfterEmptying(channelFrame(1), ChannelSent);
        return;
    case ChannelSent:
        sendAfterEmptying(toneOffPair(), Entered);
        return;
    case Entered:
        loop_.finish();
        // The listener may start an exchange from inside this step; with the flag set, send posts
        // the look that the finished loop would not make.
        finishedInStep_ = true;
        entryDone_ = true;
        listener_.testModeEntered();
        return;
    case Leaving:
        loop_.finish();
        linkState_ = Idle;
        closeDown();
        return;
    default:
        break;
    }
    if (!entryDone_ && linkState_ == BlockRequested) {
        // The data block of one of blocks 2..19 is in (blockIndex_ is one past it).
        send({AckByte}, blockIndex_ <= kLastLowBlock ? AckSent : LowBlocksDone);
        return;
    }
    // Once the entry is done, states without a case above belong to the alignment exchanges.
    if (entryDone_) {
        alignment_.advance(linkState_);
    }
}

// The reply tests, in their order; the first that matches acts.
void TestModeLink::replyReceived(const std::string& replyHex) {
    const bool loneAck = replyHex == "06";
    // Two hex characters stand for a byte: 24 are the 12 bytes of 57 AH AL 08 and D0..D7.
    const bool dataBlock = replyHex.size() >= 24;
    if (loneAck && linkState_ == ProgramSent) {
        loop_.flagReply();
        // Each threshold set here fits the answer to the next frame: 8 bytes for the
        // identification, 12 for a data block, 1 for a lone 06.
        serial_.setReceiveThreshold(8);
    } else if (replyHex.size() >= 16 && replyHex.starts_with("50") && linkState_ == IdentifySent) {
        receivedBandCode_ = replyHexByte(replyHex, 5);
        identification_.clear();
        for (std::size_t i = 0; i < kIdentificationSize; ++i) {
            identification_.push_back(replyHexByte(replyHex, i));
        }
        if (receivedBandCode_ == image_[RadioImage::kBandCodeAddress]) {
            loop_.flagReply();
            serial_.setReceiveThreshold(1);
        } else {
            // Not acknowledged: the entry waits out the poll limit and names the band.
            bandMismatch_ = true;
        }
    } else if (loneAck && linkState_ == AckSent) {
        loop_.flagReply();
        serial_.setReceiveThreshold(12);
    } else if (dataBlock && replyHex.starts_with("57") && blockIndex_ <= kLastLowBlock) {
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
    } else if (dataBlock && replyHex.starts_with("57009808") && blockIndex_ == kLastLowBlock + 1) {
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
    } else if (loneAck && linkState_ == LowBlocksDone) {
        loop_.flagReply();
        serial_.setReceiveThreshold(12);
    } else if (dataBlock && replyHex.starts_with("5703F008")) {
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
        storeAlignment(replyHex, 0);
    } else if (loneAck && linkState_ == Block126Done) {
        loop_.flagReply();
        serial_.setReceiveThreshold(12);
    } else if (dataBlock && replyHex.starts_with("5703F808")) {
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
        storeAlignment(replyHex, 8);
    } else if (replyHex.starts_with("06") && linkState_ >= LastAckSent && linkState_ <= Entered) {
        loop_.flagReply();
    } else if (entryDone_ && alignment_.acceptsReply(linkState_, replyHex)) {
        loop_.flagReply();
    } else if (replyHex.starts_with("57") && linkState_ == Leaving) {
        loop_.flagReply();
    }
}

// Reply bytes 4..11 (D0..D7) into AlignmentValues from byte `first` on.
void TestModeLink::storeAlignment(const std::string& replyHex, std::size_t first) {
    for (std::size_t i = 0; i < 8; ++i) {
        // Skips the four header bytes 57 AH AL 08.
        alignmentValues_[first + i] = replyHexByte(replyHex, 4 + i);
    }
}

// The poll limit passed without a flagged answer. Outside Leaving and Idle this reports the
// failure and sends the leave request, whose own wait can end here a second time and then closes
// the port.
void TestModeLink::gaveUp() {
    if (linkState_ == Leaving) {
        // No second box: the radio may simply be gone. The link stays Leaving.
        closeDown();
        return;
    }
    if (linkState_ == Idle) {
        return;
    }
    ExchangeFailure failure{"connError", TextMessage::of("NoReply", device_)};
    // The radio did answer, but its band code differs from the image's, so the message names both
    // codes instead of a missing reply.
    if (bandMismatch_) {
        failure = {"Btype_Error", TextMessage::of("BandCodeMismatch", device_, byteToHex(receivedBandCode_),
                                                  byteToHex(image_[RadioImage::kBandCodeAddress]))};
    }
    listener_.testModeFailed(failure);
    leaveTestMode();
}

void TestModeLink::lineFailed(const TextMessage& message) {
    // Remembered before the state is reset, so a line that fails during the leaving is not
    // reported.
    const bool leaving = linkState_ == Leaving;
    linkState_ = Idle;
    alignment_.cancelPending();
    if (!leaving) {
        listener_.testModeFailed({"connError", TextMessage::of("LineFailed", device_, message)});
    }
    // Closes at once, with no leave request, since the line can no longer carry one.
    closeDown();
}

void TestModeLink::sendAndWait(const std::vector<std::uint8_t>& frame, int receiveThreshold, int nextState) {
    // Set before the frame goes out, so that a quick answer already meets the new threshold.
    serial_.setReceiveThreshold(receiveThreshold);
    send(frame, nextState);
}

void TestModeLink::endExchange() {
    // The state becomes Idle first and the flag is set last, so a send later in the same step
    // counts as the start of a new exchange and posts its own look.
    linkState_ = Idle;
    loop_.finish();
    finishedInStep_ = true;
}

void TestModeLink::send(const std::vector<std::uint8_t>& frame, int nextState) {
    loop_.send(frame, SendConvention::Plain);
    linkState_ = nextState;
    // Inside a step the loop looks again when the step returns, unless the step
    // ended an exchange before this send started the next one.
    if (!inStep_ || finishedInStep_) {
        finishedInStep_ = false;
        loop_.postStep();
    }
}

void TestModeLink::sendAfterEmptying(const std::vector<std::uint8_t>& frame, int nextState) {
    serial_.setReceiveThreshold(1);
    // Drops leftover bytes in both directions, so that an old 06 is not taken for the answer to
    // this frame.
    serial_.discardInput();
    serial_.discardOutput();
    send(frame, nextState);
}

void TestModeLink::closeDown() {
    // The port is closed before the listener hears of it, so running() reports the port's closed
    // state by then.
    serial_.close();
    alignment_.cancelPending();
    listener_.testModeLeft();
}

} // namespace lowband
