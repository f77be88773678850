// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReadExchange.h"

#include "link/LinkFrames.h"
#include "link/ReplyHex.h"

#include <string_view>

namespace lowband {

namespace {

// Runs the radio read as a dialogue of two halves. replyReceived tests each reply, stores what it
// carries, flags it to the loop and sets how many bytes the next reply needs; repliedStep then
// sends the next frame for the state reached. linkState_ and blockIndex_ are shared by both
// halves, so a change to one half has to be checked against the other. Blocks gather in incoming_,
// and image_ is replaced in one assignment after the radio's final 06.
constexpr int kLastBlock = static_cast<int>(RadioImage::kBlockCount) - 1;
// 03F8 hexadecimal is 1016, or 127 times 8: the head of the reply that carries block 127.
constexpr std::string_view kEndReplyHead = "5703F808"; // the data block of address 03 F8

} // namespace

ReadExchange::ReadExchange(StepScheduler& scheduler, SerialControl& serial, RadioImage& image,
                           ExchangeListener& listener)
    : CloneExchange(scheduler, serial, listener, kPollIntervalMs), image_(image) {}

bool ReadExchange::start(const std::string& device, SerialOpenError& error) {
    if (!openPort(device, error)) {
        return false;
    }
    serial_.discardOutput();
    incoming_ = image_;
    // Cleared only once the port is open, so a failed open leaves the previous identification
    // readable.
    identification_.clear();
    startLoop();
    return true;
}

void ReadExchange::repliedStep() {
    switch (linkState_) {
    case ProgramSent:
        loop_.send({IdentifyRequest}, SendConvention::DiscardAndDrain);
        linkState_ = IdentifySent;
        break;
    case IdentifySent:
    case RequestSent:
        loop_.send({AckByte}, SendConvention::DiscardAndDrain);
        linkState_ = AckSent;
        break;
    case AckSent:
        // replyReceived has already advanced blockIndex_: with block 0 stored it is 1, and the
        // request asks for address 00 08.
        loop_.send(readRequest(blockIndex_), SendConvention::DiscardAndDrain);
        linkState_ = RequestSent;
        break;
    case LastBlockIn:
        // The state stays as it is here; replyReceived moves it to Ended when the 06 arrives.
        loop_.send({AckByte}, SendConvention::DiscardAndDrain);
        break;
    case Ended:
        loop_.finish();
        running_ = false;
        listener_.exchangeSucceeded();
        radioWasRead_ = true;
        break;
    default:
        break;
    }
}

// The reply tests, in their order; the first that matches acts.
void ReadExchange::replyReceived(const std::string& replyHex) {
    const bool loneAck = replyHex == "06";
    if (replyHex.starts_with("06") && linkState_ == ProgramSent) {
        loop_.flagReply();
        // The identification is 8 bytes long, so the next receive event waits for all of them.
        serial_.setReceiveThreshold(8);
    } else if (replyHex.size() >= 16 && replyHex.starts_with("50")) {
        identification_.clear();
        for (std::size_t i = 0; i < 8; ++i) {
            identification_.push_back(replyHexByte(replyHex, i));
        }
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
    } else if (loneAck && linkState_ == AckSent) {
        loop_.flagReply();
        // A data block is 12 bytes: four of head and eight of data, which is 24 digits in the
        // tests below.
        serial_.setReceiveThreshold(12);
    } else if (replyHex.size() >= 24 && replyHex.starts_with("57") && !replyHex.starts_with(kEndReplyHead) &&
               blockIndex_ < kLastBlock) {
        // Stored where blockIndex_ points, whatever address the reply carries.
        // Block 127 only comes as the end reply: the image has no block 128.
        storeBlock(replyHex);
        // Storing block 126 makes this 127, and from then on only the end reply is taken as a
        // block.
        ++blockIndex_;
        listener_.exchangeProgress(kProgressKey, blockIndex_, blockIndex_);
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
    } else if (loneAck && linkState_ == RequestSent) {
        // A lone 06 where a block is due: acknowledged like one, the block index stays.
        loop_.flagReply();
        serial_.setReceiveThreshold(12);
    } else if (replyHex.size() >= 24 && replyHex.starts_with(kEndReplyHead) && blockIndex_ == kLastBlock) {
        storeBlock(replyHex);
        loop_.flagReply();
        // Set here so that repliedStep sends the closing 06 without going back to AckSent and
        // requesting again.
        linkState_ = LastBlockIn;
        serial_.setReceiveThreshold(1);
    } else if (loneAck && linkState_ == LastBlockIn) {
        loop_.flagReply();
        linkState_ = Ended;
        serial_.close();
        // Copied before imageTaken, so the listener finds the new contents in the image.
        image_ = incoming_;
        listener_.exchangeReleased();
        listener_.imageTaken();
    } else if (replyHex.size() >= 16 && replyHex.starts_with("FF") && linkState_ == IdentifySent &&
               onIdentificationRefused) {
        onIdentificationRefused();
    }
}

// Reply bytes 4..11 (D0..D7) into the block blockIndex_ points at.
void ReadExchange::storeBlock(const std::string& replyHex) {
    auto block = incoming_.block(blockIndex_);
    for (std::size_t i = 0; i < block.size(); ++i) {
        // The offset 4 skips the head: D0 is at digits 8 and 9, D7 at 22 and 23, within the 24
        // digits both callers have checked.
        block[i] = replyHexByte(replyHex, 4 + i);
    }
}

} // namespace lowband
