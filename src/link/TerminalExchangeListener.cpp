// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TerminalExchangeListener.h"

#include "link/FailureText.h"

#include <algorithm>

namespace lowband {

// The exchanges' number is the count of blocks done (a write also reports its
// opening with 0); the read's last block comes with its end, so success
// completes the count.
void TerminalExchangeListener::exchangeProgress(const std::string& textKey, int number, int) {
    label_ = texts_.text(textKey);
    // A number above the total shows as the total, and a negative one as 0.
    showProgress(std::clamp(number, 0, blockCount_));
}

void TerminalExchangeListener::showProgress(int blocksDone) {
    // A count already told prints nothing. As blocksDone_ starts at 0, a write's opening report of
    // 0 stays unseen, and the completing call on success adds no second line when the last block
    // was reported.
    if (blocksDone == blocksDone_) {
        return;
    }
    blocksDone_ = blocksDone;
    // With 123 blocks counted one by one, Lines prints at 16, 32 and so on to 112, then at 123.
    // The count is stored above even when nothing is printed.
    if (style_ == ProgressStyle::Silent ||
        (style_ == ProgressStyle::Lines && blocksDone_ % kBlocksPerLine != 0 && blocksDone_ != blockCount_)) {
        return;
    }
    // The window's label runs text and number together; a terminal line reads
    // better with a space between them.
    const char* gap = !label_.empty() && label_.back() != ' ' ? " " : "";
    if (style_ == ProgressStyle::InPlace) {
        // Back to the start of the line, so the new count is drawn over the old one.
        err_ << '\r';
    }
    err_ << label_ << gap << blocksDone_ << '/' << blockCount_;
    if (style_ == ProgressStyle::InPlace) {
        // The cursor now stands behind unfinished text, so other output has to call
        // endProgressLine first. Without a newline, the flush is what brings the count to the
        // screen.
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
    if (style_ != ProgressStyle::Silent) {
        err_ << texts_.text("MsgoperatingSuccess") << std::endl;
    }
    // Set before end(), because onEnded may ask succeeded().
    succeeded_ = true;
    end();
}

void TerminalExchangeListener::exchangeFailed(const ExchangeFailure& failure) {
    // Failures are printed in the Silent style too, and succeeded_ is left as it was.
    endProgressLine();
    err_ << errorPrefix << failureText(texts_, failure);
    if (!failure.detail.empty()) {
        err_ << " (" << texts_.text(failure.detail) << ')';
    }
    if (const std::string pointer = doctorPointer(texts_, failure); !pointer.empty()) {
        err_ << ' ' << pointer;
    }
    err_ << std::endl;
    end();
}

bool TerminalExchangeListener::acceptOtherBand(int radioBandIndex, int imageBandIndex) {
    if (forceBand) {
        return true;
    }
    endProgressLine();
    err_ << errorPrefix << otherBandText(texts_, radioBandIndex, imageBandIndex) << '\n'
         << texts_.text("MsgBandRefused") << std::endl;
    // On false, WriteExchange stops before it sends a block.
    return false;
}

void TerminalExchangeListener::exchangeStopped() {
    // Prints nothing itself, but sets ended_, so a later reportCancelled stays quiet.
    end();
}

void TerminalExchangeListener::reportCancelled() {
    if (!ended_) {
        endProgressLine();
        err_ << errorPrefix << texts_.text("MsgCancelled") << std::endl;
        end();
    }
}

// Each exchange of a safe write counts its own blocks.
void TerminalExchangeListener::phaseStarted(Phase phase) {
    endProgressLine();
    // Writing sends blocks 0 to 122, hence 122 + 1 = 123; the other phases count all 128.
    blockCount_ = phase == Phase::Writing ? RadioImage::kLastWrittenBlock + 1
                                          : static_cast<int>(RadioImage::kBlockCount);
    // Without the reset, a count equal to the last one of the previous phase would be taken as
    // already told.
    blocksDone_ = 0;
}

bool TerminalExchangeListener::writeWithoutBackup() {
    endProgressLine();
    err_ << texts_.text("MsgNoBackupNotice") << std::endl;
    return true;
}

void TerminalExchangeListener::backupKept(const std::filesystem::path& file) {
    if (style_ != ProgressStyle::Silent) {
        endProgressLine();
        err_ << texts_.text(TextMessage::of("MsgBackupKept", file.string())) << std::endl;
    }
}

void TerminalExchangeListener::verified(const std::vector<ImageDifference>& differences) {
    showProgress(blockCount_);
    endProgressLine();
    // Here success means that nothing differs; differences are printed even in the Silent style.
    succeeded_ = differences.empty();
    if (!succeeded_ || style_ != ProgressStyle::Silent) {
        printDifferences(texts_, differences, "MsgVerifyMatch", "MsgVerifyDiffers", err_);
    }
    end();
}

void TerminalExchangeListener::endProgressLine() {
    if (lineOpen_) {
        err_ << '\n';
        lineOpen_ = false;
    }
}

void TerminalExchangeListener::end() {
    // Set before the callback, so that onEnded already sees the exchange as ended.
    ended_ = true;
    if (onEnded) {
        onEnded();
    }
}

void printDifferences(const LanguageTexts& texts, const std::vector<ImageDifference>& differences,
                      const char* matchKey, const char* differKey, std::ostream& out) {
    if (differences.empty()) {
        out << texts.text(matchKey) << std::endl;
        return;
    }
    // The count heads the list; the stream is flushed once, after the last difference.
    out << texts.text(TextMessage::of(differKey, std::to_string(differences.size()))) << '\n';
    for (const ImageDifference& difference : differences) {
        out << "  " << describeDifference(difference, texts) << '\n';
    }
    out << std::flush;
}

} // namespace lowband
