#include "link/RadioLinkCommands.h"

#include <utility>

namespace lowband {

RadioLinkCommands::RadioLinkCommands(StepScheduler& scheduler, SerialControl& readPort,
                                     SerialControl& writePort, RadioImage& image, Prompts& prompts,
                                     const LanguageTexts& texts, LinkWindow& window, PortMap ports)
    : image_(image), prompts_(prompts), texts_(texts), window_(window), ports_(std::move(ports)),
      read_(scheduler, readPort, image, *this), write_(scheduler, writePort, *this) {}

void RadioLinkCommands::N11Click() {
    if (running() || ask(PromptKind::QuestionYesNo, "MsgRead") != PromptAnswer::Yes) {
        return;
    }
    SerialOpenError error;
    if (!read_.start(ports_.device(window_.PortNumber()), error)) {
        reportOpenError(error);
        return;
    }
    ExchangeKind_ = "Read";
    window_.BusyLockApply();
    window_.resetProgress(ReadExchange::kProgressMaximum);
}

void RadioLinkCommands::N12Click() {
    // What is being typed into a cell counts: a channel typed and not yet left
    // is on the screen the user writes from.
    if (running() || !window_.commitPendingCellEdit()) {
        return;
    }
    if (window_.channelTableEmpty()) {
        ask(PromptKind::Error, "MsgIsempty");
        return;
    }
    if (ask(PromptKind::QuestionYesNo, "MsgWrite") != PromptAnswer::Yes) {
        return;
    }
    ExchangeKind_ = "Write";
    window_.showProgressPanel();
    if (!window_.buildImage()) {
        // A cell the image cannot hold: nothing is sent and nothing is left shown.
        window_.hideProgressPanel();
        return;
    }
    window_.resetProgress(WriteExchange::kProgressMaximum);
    SerialOpenError error;
    if (!write_.start(ports_.device(window_.PortNumber()), image_, error)) {
        window_.hideProgressPanel();
        reportOpenError(error);
        return;
    }
    window_.BusyLockApply();
}

void RadioLinkCommands::Button1Click() {
    if (ExchangeKind_ == "Read") {
        ExchangeKind_.clear();
        read_.cancel();
    } else if (ExchangeKind_ == "Write") {
        ExchangeKind_.clear();
        write_.cancel();
    }
    window_.BusyLockRelease();
}

void RadioLinkCommands::exchangeProgress(const std::string& textKey, int number, int position) {
    window_.setProgress(texts_.text(textKey) + std::to_string(number), position);
}

void RadioLinkCommands::imageTaken() {
    window_.showImage();
}

void RadioLinkCommands::exchangeReleased() {
    window_.BusyLockRelease();
}

void RadioLinkCommands::exchangeSucceeded() {
    ask(PromptKind::Information, "MsgoperatingSuccess");
}

void RadioLinkCommands::exchangeFailed(const ExchangeFailure& failure) {
    ask(PromptKind::Error, failure.textKey, failure.detail);
}

PromptAnswer RadioLinkCommands::ask(PromptKind kind, const std::string& key, const std::string& detail) {
    return prompts_.ask({kind, key, window_.caption(), texts_.text(key), detail});
}

void RadioLinkCommands::reportOpenError(const SerialOpenError& error) {
    ask(PromptKind::Error, "MsgComError", error.detail.empty() ? error.device : error.detail);
}

} // namespace lowband
