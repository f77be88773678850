#pragma once

#include "link/ExchangeListener.h"
#include "link/LinkWindow.h"
#include "link/PortMap.h"
#include "link/ReadExchange.h"
#include "link/WriteExchange.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <string>

namespace lowband {

// The main window's Read and Write commands and the cancel action of the
// progress panel, on their two serial controls.
class RadioLinkCommands : private ExchangeListener {
public:
    RadioLinkCommands(StepScheduler& scheduler, SerialControl& readPort, SerialControl& writePort,
                      RadioImage& image, Prompts& prompts, const LanguageTexts& texts, LinkWindow& window,
                      PortMap ports);

    // Read: the question, then the exchange; the image changes only when it succeeds.
    void N11Click();
    // Write: the cell being edited committed, the table check, the question,
    // the image built from the screen, then blocks 0..122 of it.
    void N12Click();
    // Ends the running read or write and releases the window.
    void Button1Click();

    bool running() const { return read_.running() || write_.running(); }
    bool RadioWasRead() const { return read_.RadioWasRead(); }
    const std::string& ExchangeKind() const { return ExchangeKind_; }
    const PortMap& ports() const { return ports_; }

private:
    void exchangeProgress(const std::string& textKey, int number, int position) override;
    void imageTaken() override;
    void exchangeReleased() override;
    void exchangeSucceeded() override;
    void exchangeFailed(const ExchangeFailure& failure) override;

    PromptAnswer ask(PromptKind kind, const std::string& key, const std::string& detail = {});
    // The port could not be opened: MsgComError with the cause.
    void reportOpenError(const SerialOpenError& error);

    RadioImage& image_;
    Prompts& prompts_;
    const LanguageTexts& texts_;
    LinkWindow& window_;
    PortMap ports_;
    ReadExchange read_;
    WriteExchange write_;
    std::string ExchangeKind_;
};

} // namespace lowband
