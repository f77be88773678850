#pragma once

#include "link/ExchangeListener.h"
#include "settings/LanguageTexts.h"

#include <functional>
#include <ostream>

namespace lowband {

// Reports an exchange in a terminal: one progress line rewritten in place,
// then the success text, or the failure text and its cause.
class TerminalExchangeListener : public ExchangeListener {
public:
    TerminalExchangeListener(const LanguageTexts& texts, std::ostream& out, std::ostream& err,
                             int progressMaximum)
        : texts_(texts), out_(out), err_(err), progressMaximum_(progressMaximum) {}

    // Runs when the success or failure has been told; the exchange finishes
    // its step after it returns.
    std::function<void()> onEnded;

    bool ended() const { return ended_; }
    bool succeeded() const { return succeeded_; }

    void exchangeProgress(const std::string& textKey, int number, int position) override;
    void exchangeReleased() override;
    void exchangeSucceeded() override;
    void exchangeFailed(const ExchangeFailure& failure) override;

private:
    void endProgressLine();
    void end();

    const LanguageTexts& texts_;
    std::ostream& out_;
    std::ostream& err_;
    int progressMaximum_;
    bool progressShown_ = false;
    bool ended_ = false;
    bool succeeded_ = false;
};

} // namespace lowband
