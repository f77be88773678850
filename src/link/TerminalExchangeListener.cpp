#include "link/TerminalExchangeListener.h"

namespace lowband {

void TerminalExchangeListener::exchangeProgress(const std::string& textKey, int number, int position) {
    // The window's label runs text and number together; a terminal line reads
    // better with a space between them.
    const std::string label = texts_.text(textKey);
    const char* gap = !label.empty() && label.back() != ' ' ? " " : "";
    out_ << '\r' << label << gap << number << "  [" << position << '/' << progressMaximum_ << ']'
         << std::flush;
    progressShown_ = true;
}

// Nothing is locked in a terminal.
void TerminalExchangeListener::exchangeReleased() {}

void TerminalExchangeListener::exchangeSucceeded() {
    endProgressLine();
    out_ << texts_.text("MsgoperatingSuccess") << std::endl;
    succeeded_ = true;
    end();
}

void TerminalExchangeListener::exchangeFailed(const ExchangeFailure& failure) {
    endProgressLine();
    err_ << texts_.text(failure.textKey);
    if (!failure.detail.empty()) {
        err_ << " (" << failure.detail << ')';
    }
    err_ << std::endl;
    end();
}

void TerminalExchangeListener::endProgressLine() {
    if (progressShown_) {
        out_ << '\n';
        progressShown_ = false;
    }
}

void TerminalExchangeListener::end() {
    ended_ = true;
    if (onEnded) {
        onEnded();
    }
}

} // namespace lowband
