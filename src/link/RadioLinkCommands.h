#pragma once

#include "link/BusyLock.h"
#include "link/ExchangeListener.h"
#include "link/PortChoice.h"
#include "link/ReadExchange.h"
#include "link/TransferProgress.h"
#include "link/WriteExchange.h"
#include "radio/ChannelScreen.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <string>

namespace lowband {

// The main window's Read and Write commands and the cancel action of the
// progress panel, on their two serial controls.
class RadioLinkCommands : private ExchangeListener {
public:
    // The exchange the progress panel's cancel ends.
    enum class ExchangeKind { None, Read, Write };

    RadioLinkCommands(StepScheduler& scheduler, SerialControl& readPort, SerialControl& writePort,
                      ChannelScreen& screen, TransferProgress& progress, BusyLock& busyLock, PortChoice& port,
                      Prompts& prompts, const LanguageTexts& texts);

    // Read: the question, then the exchange; the image changes only when it succeeds.
    void readRadio();
    // Write: the cell being edited committed, the table check, the question,
    // the image built from the screen, then blocks 0..122 of it.
    void writeRadio();
    // Ends the running read or write and releases the window.
    void cancelExchange();

    bool running() const { return read_.running() || write_.running(); }
    bool radioWasRead() const { return read_.radioWasRead(); }
    ExchangeKind exchangeKind() const { return exchangeKind_; }

private:
    void exchangeProgress(const std::string& textKey, int number, int position) override;
    void imageTaken() override;
    void exchangeReleased() override;
    void exchangeSucceeded() override;
    void exchangeFailed(const ExchangeFailure& failure) override;

    // While an exchange runs the progress panel shows and the window is locked.
    void lockWindow();
    void releaseWindow();
    PromptAnswer ask(PromptKind kind, const std::string& key, const std::string& detail = {});
    // The port could not be opened: MsgComError with the cause.
    void reportOpenError(const SerialOpenError& error);

    ChannelScreen& screen_;
    TransferProgress& progress_;
    BusyLock& busyLock_;
    PortChoice& port_;
    Prompts& prompts_;
    const LanguageTexts& texts_;
    ReadExchange read_;
    WriteExchange write_;
    ExchangeKind exchangeKind_ = ExchangeKind::None;
};

} // namespace lowband
