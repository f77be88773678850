#include "link/WriteExchange.h"

#include "link/LinkFrames.h"

#include <algorithm>

namespace lowband {

namespace {

bool startsWith(const std::string& text, const char* head) {
    return text.rfind(head, 0) == 0;
}

} // namespace

WriteExchange::WriteExchange(StepScheduler& scheduler, SerialControl& serial, ExchangeListener& listener)
    : serial_(serial), listener_(listener),
      loop_(scheduler, serial, *this, kPollIntervalMs, [] { return kPollLimit; }) {}

bool WriteExchange::start(const std::string& device, const RadioImage& image, SerialOpenError& error) {
    for (int block = 0; block < static_cast<int>(RadioImage::kBlockCount); ++block) {
        std::ranges::copy(image.block(block), WriteImage_[static_cast<std::size_t>(block)].begin());
    }
    if (!serial_.open(device, error)) {
        return false;
    }
    serial_.setReceiveThreshold(1);
    serial_.discardInput();
    device_ = device;
    blockIndex_ = 0;
    linkState_ = 0;
    progressPosition_ = 0;
    running_ = true;
    loop_.start();
    return true;
}

void WriteExchange::cancel() {
    loop_.stop();
    serial_.close();
    running_ = false;
}

void WriteExchange::startStep() {
    loop_.send({ProgramCommand.begin(), ProgramCommand.end()}, SendConvention::DiscardAndDrain);
    linkState_ = ProgramSent;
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
    loop_.send(WriteHeader(blockIndex_), SendConvention::Plain);
    linkState_ = blockIndex_ == RadioImage::kLastWrittenBlock ? LastBlockSent : BlockSent;
    serial_.discardInput();
    const auto& block = WriteImage_[static_cast<std::size_t>(blockIndex_)];
    loop_.send({block.begin(), block.end()}, SendConvention::Plain);
}

// The reply tests, in their order; the first that matches acts. All but the
// identification must be the one byte 06.
void WriteExchange::replyReceived(const std::string& replyHex) {
    const bool loneAck = replyHex == "06";
    if (loneAck && linkState_ == ProgramSent) {
        loop_.flagReply();
        serial_.setReceiveThreshold(8);
    } else if (replyHex.size() >= 16 && (startsWith(replyHex, "50") || startsWith(replyHex, "FF"))) {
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

void WriteExchange::gaveUp() {
    fail({"connError", "no reply from the radio on " + device_});
}

void WriteExchange::lineFailed(const std::string& message) {
    if (running_) {
        fail({"connError", device_ + ": " + message});
    }
}

void WriteExchange::fail(ExchangeFailure failure) {
    loop_.stop();
    serial_.close();
    running_ = false;
    listener_.exchangeFailed(failure);
    listener_.exchangeReleased();
}

} // namespace lowband
