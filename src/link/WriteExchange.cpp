#include "link/WriteExchange.h"

#include "link/LinkFrames.h"

#include <algorithm>

namespace lowband {

WriteExchange::WriteExchange(StepScheduler& scheduler, SerialControl& serial, ExchangeListener& listener)
    : CloneExchange(scheduler, serial, listener, kPollIntervalMs) {}

bool WriteExchange::start(const std::string& device, const RadioImage& image, SerialOpenError& error) {
    for (int block = 0; block < static_cast<int>(RadioImage::kBlockCount); ++block) {
        std::ranges::copy(image.block(block), blocks_[static_cast<std::size_t>(block)].begin());
    }
    if (!openPort(device, error)) {
        return false;
    }
    progressPosition_ = 0;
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
        loop_.send({AckByte}, SendConvention::DiscardAndDrain);
        linkState_ = BlockSent;
        break;
    case BlockSent:
        sendWriteFrame();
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
        serial_.setReceiveThreshold(8);
    } else if (replyHex.size() >= 16 && (replyHex.starts_with("50") || replyHex.starts_with("FF"))) {
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
    } else if (loneAck && linkState_ == BlockSent) {
        loop_.flagReply();
        serial_.setReceiveThreshold(1);
        listener_.exchangeProgress(kProgressKey, blockIndex_,
                                   std::min(++progressPosition_, kProgressMaximum));
    } else if (loneAck && linkState_ == LastBlockSent) {
        loop_.flagReply();
    }
}

} // namespace lowband
