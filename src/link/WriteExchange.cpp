// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WriteExchange.h"

#include "link/LinkFrames.h"
#include "link/ReplyHex.h"
#include "radio/Bands.h"

#include <algorithm>

namespace lowband {

// Sends an image to the radio block by block, going on only when the last message was answered.
// replyReceived tests a reply against linkState_ and flags a fitting one to the loop; repliedStep
// then sends the next message and moves the state on, from ProgramSent through IdentifySent and
// BlockSent to LastBlockSent. blockIndex_ is the next block to send and so also the number of
// frames sent, while blocksTaken_ catches up with it at each acknowledgement.
WriteExchange::WriteExchange(StepScheduler& scheduler, SerialControl& serial, ExchangeListener& listener)
    : CloneExchange(scheduler, serial, listener, kPollIntervalMs) {}

bool WriteExchange::start(const std::string& device, const RadioImage& image, SerialOpenError& error) {
    for (int block = 0; block < static_cast<int>(RadioImage::kBlockCount); ++block) {
        std::ranges::copy(image.block(block), blocks_[static_cast<std::size_t>(block)].begin());
    }
    if (!openPort(device, error)) {
        return false;
    }
    // Reset only once the port is open, and before the loop starts; a failed open leaves the
    // figures of the previous run.
    progressPosition_ = 0;
    blocksTaken_ = 0;
    identification_.clear();
    startLoop();
    return true;
}

void WriteExchange::repliedStep() {
    switch (linkState_) {
    case ProgramSent:
        loop_.send({IdentifyRequest}, SendConvention::DiscardAndDrain);
        linkState_ = IdentifySent;
        break;
    case IdentifySent:
        // The order matters: the band question is put only when the bands differ, and
        // blocksStarting runs only if it was not refused. Either refusal stops the exchange before
        // a block is sent.
        if (int radioBand = 0, imageBand = 0;
            (otherBand(radioBand, imageBand) && !listener_.acceptOtherBand(radioBand, imageBand)) ||
            !listener_.blocksStarting(identification_)) {
            stopByUser();
            break;
        }
        loop_.send({AckByte}, SendConvention::DiscardAndDrain);
        // No block is out yet, but the radio answers this acknowledgement with 06 as it does a
        // frame, so one state serves both.
        linkState_ = BlockSent;
        break;
    case BlockSent:
        sendWriteFrame();
        // Raised after sending, since sendWriteFrame takes the header, the data and the next state
        // from the old value. Block 122 sets LastBlockSent, and the count then stands at 123.
        ++blockIndex_;
        break;
    case LastBlockSent:
        loop_.finish();
        running_ = false;
        listener_.exchangeProgress(kProgressKey, blockIndex_,
                                   std::min(++progressPosition_, kProgressMaximum));
        listener_.exchangeSucceeded();
        listener_.exchangeReleased();
        serial_.close();
        break;
    default:
        break;
    }
}

// Header and data go out back to back with no drain wait; the receive buffer is
// emptied between them. The output queue is not reset there: that would drop the
// header while it is still on its way.
void WriteExchange::sendWriteFrame() {
    loop_.send(writeHeader(blockIndex_), SendConvention::Plain);
    linkState_ = blockIndex_ == RadioImage::kLastWrittenBlock ? LastBlockSent : BlockSent;
    serial_.discardInput();
    const auto& block = blocks_[static_cast<std::size_t>(blockIndex_)];
    loop_.send({block.begin(), block.end()}, SendConvention::Plain);
}

// The reply tests, in their order; the first that matches acts. All but the
// identification must be the one byte 06.
void WriteExchange::replyReceived(const std::string& replyHex) {
    const bool loneAck = replyHex == "06";
    if (loneAck && linkState_ == ProgramSent) {
        loop_.flagReply();
        // The identification comes next and has 8 bytes; once it is in, the threshold returns to 1
        // for the single 06 replies.
        serial_.setReceiveThreshold(8);
    } else if (replyHex.size() >= 16 && (replyHex.starts_with("50") || replyHex.starts_with("FF"))) {
        identification_.clear();
        for (std::size_t i = 0; i < replyHex.size() / 2; ++i) {
            identification_.push_back(replyHexByte(replyHex, i));
        }
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
    } else if (loneAck && linkState_ == BlockSent) {
        blocksTaken_ = blockIndex_; // the handshake's 06 comes before any frame
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
        // The handshake's 06 reports 0 blocks at position 1, block 0 reports 1 at position 2.
        // Position thus runs ahead of the count and is held at 122 from block 121 on.
        listener_.exchangeProgress(kProgressKey, blockIndex_,
                                   std::min(++progressPosition_, kProgressMaximum));
    } else if (loneAck && linkState_ == LastBlockSent) {
        blocksTaken_ = blockIndex_;
        loop_.flagReply();
    }
}

bool WriteExchange::otherBand(int& radioBandIndex, int& imageBandIndex) const {
    constexpr std::size_t kBandByte = 5;
    // An identification that is too short or begins with FF raises no band question, nor does an
    // unknown band code on either side.
    if (identification_.size() <= kBandByte || identification_.front() != 0x50) {
        return false;
    }
    const auto radio = bandIndexFromCode(identification_[kBandByte]);
    const auto ours = bandIndexFromCode(blocks_[RadioImage::kBandCodeAddress / RadioImage::kBlockSize]
                                               [RadioImage::kBandCodeAddress % RadioImage::kBlockSize]);
    if (!radio || !ours || *radio == *ours) {
        return false;
    }
    radioBandIndex = *radio;
    imageBandIndex = *ours;
    return true;
}

void WriteExchange::describeFailure(ExchangeFailure& failure) const {
    // Before the first frame the failure gets no count of blocks taken.
    if (framesSent() > 0) {
        failure.blocksTaken = blocksTaken_;
    }
}

} // namespace lowband
