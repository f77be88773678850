// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SafeWrite.h"
#include "settings/LanguageTexts.h"

#include <functional>
#include <ostream>

namespace lowband {

// How a terminal shows the progress of an exchange, on standard error.
enum class ProgressStyle {
    Silent,  // asked for quiet
    InPlace, // one line drawn again and again: standard error is a terminal
    Lines,   // a line every kBlocksPerLine blocks and at the end: a file or a pipe
};

// Reports an exchange in a terminal: the progress as "<label> n/total", n
// counting the blocks done from 1 to blockCount, then the success text, or the
// failure text and its cause, all on `err`. Silent progress is quiet: only
// errors and warnings are told, each error after errorPrefix. A write to a radio of another band
// is refused unless forceBand is set; a radio that cannot be backed up is
// written after a notice; a read back after a write lists its differences.
class TerminalExchangeListener : public SafeWriteListener {
public:
    static constexpr int kBlocksPerLine = 16;

    TerminalExchangeListener(const LanguageTexts& texts, std::ostream& err, ProgressStyle style,
                             int blockCount)
        : texts_(texts), err_(err), style_(style), blockCount_(blockCount) {}
    // The listener keeps a reference to the texts: a temporary would not outlive it.
    TerminalExchangeListener(LanguageTexts&&, std::ostream&, ProgressStyle, int) = delete;

    // Runs when the success or failure has been told; the exchange finishes
    // its step after it returns.
    std::function<void()> onEnded;

    bool ended() const { return ended_; }
    bool succeeded() const { return succeeded_; }

    void exchangeProgress(const std::string& textKey, int number, int position) override;
    void exchangeReleased() override;
    void exchangeSucceeded() override;
    void exchangeFailed(const ExchangeFailure& failure) override;
    bool acceptOtherBand(int radioBandIndex, int imageBandIndex) override;
    void exchangeStopped() override;
    void phaseStarted(Phase phase) override;
    bool writeWithoutBackup() override;
    void backupKept(const std::filesystem::path& file) override;
    void verified(const std::vector<ImageDifference>& differences) override;

    bool forceBand = false;
    std::string errorPrefix; // "lowband-cli read: "
    // Ctrl-C: the exchange has been stopped; says so unless its end was told.
    void reportCancelled();

private:
    void showProgress(int blocksDone);
    void endProgressLine();
    void end();

    const LanguageTexts& texts_;
    std::ostream& err_;
    ProgressStyle style_;
    int blockCount_;
    std::string label_;
    int blocksDone_ = 0;    // as last told
    bool lineOpen_ = false; // an in-place line waits for its end
    bool ended_ = false;
    bool succeeded_ = false;
};

// The differences, one line each under their count, or the text that they match.
void printDifferences(const LanguageTexts& texts, const std::vector<ImageDifference>& differences,
                      const char* matchKey, const char* differKey, std::ostream& out);

} // namespace lowband
