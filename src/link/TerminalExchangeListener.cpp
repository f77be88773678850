#include "link/TerminalExchangeListener.h"

#include <algorithm>

namespace lowband {

// The exchanges' number is the count of blocks done (a write also reports its
// opening with 0); the read's last block comes with its end, so success
// completes the count.
void TerminalExchangeListener::exchangeProgress(const std::string& textKey, int number, int) {
    label_ = texts_.text(textKey);
    showProgress(std::clamp(number, 0, blockCount_));
}

void TerminalExchangeListener::showProgress(int blocksDone) {
    if (blocksDone == blocksDone_) {
        return;
    }
    blocksDone_ = blocksDone;
    if (style_ == ProgressStyle::Silent ||
        (style_ == ProgressStyle::Lines && blocksDone_ % kBlocksPerLine != 0 && blocksDone_ != blockCount_)) {
        return;
    }
    // The window's label runs text and number together; a terminal line reads
    // better with a space between them.
    const char* gap = !label_.empty() && label_.back() != ' ' ? " " : "";
    if (style_ == ProgressStyle::InPlace) {
        err_ << '\r';
    }
    err_ << label_ << gap << blocksDone_ << '/' << blockCount_;
    if (style_ == ProgressStyle::InPlace) {
        lineOpen_ = true;
        err_ << std::flush;
    } else {
        err_ << std::endl;
    }
}

// Nothing is locked in a terminal.
void TerminalExchangeListener::exchangeReleased() {}

void TerminalExchangeListener::exchangeSucceeded() {
    showProgress(blockCount_);
    endProgressLine();
    err_ << texts_.text("MsgoperatingSuccess") << std::endl;
    succeeded_ = true;
    end();
}

void TerminalExchangeListener::exchangeFailed(const ExchangeFailure& failure) {
    endProgressLine();
    err_ << texts_.text(failure.textKey);
    if (!failure.detail.empty()) {
        err_ << " (" << texts_.text(failure.detail) << ')';
    }
    err_ << std::endl;
    end();
}

void TerminalExchangeListener::endProgressLine() {
    if (lineOpen_) {
        err_ << '\n';
        lineOpen_ = false;
    }
}

void TerminalExchangeListener::end() {
    ended_ = true;
    if (onEnded) {
        onEnded();
    }
}

} // namespace lowband
