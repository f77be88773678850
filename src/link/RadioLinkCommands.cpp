#include "link/RadioLinkCommands.h"

namespace lowband {

RadioLinkCommands::RadioLinkCommands(StepScheduler& scheduler, SerialControl& readPort,
                                     SerialControl& writePort, ChannelScreen& screen,
                                     TransferProgress& progress, BusyLock& busyLock, PortChoice& port,
                                     Prompts& prompts, const LanguageTexts& texts)
    : screen_(screen), progress_(progress), busyLock_(busyLock), port_(port), prompts_(prompts),
      texts_(texts), read_(scheduler, readPort, screen.image(), *this), write_(scheduler, writePort, *this) {}

void RadioLinkCommands::readRadio() {
    if (running() || ask(PromptKind::QuestionYesNo, "MsgRead") != PromptAnswer::Yes) {
        return;
    }
    SerialOpenError error;
    if (!read_.start(port_.portDevice(), error)) {
        reportOpenError(error);
        return;
    }
    exchangeKind_ = ExchangeKind::Read;
    lockWindow();
    progress_.resetProgress(ReadExchange::kProgressMaximum);
}

void RadioLinkCommands::writeRadio() {
    // What is being typed into a cell counts: a channel typed and not yet left
    // is on the screen the user writes from.
    if (running() || !screen_.commitPendingCellEdit()) {
        return;
    }
    if (screen_.channelTableEmpty()) {
        ask(PromptKind::Error, "MsgIsempty");
        return;
    }
    if (ask(PromptKind::QuestionYesNo, "MsgWrite") != PromptAnswer::Yes) {
        return;
    }
    exchangeKind_ = ExchangeKind::Write;
    progress_.showProgress();
    if (!screen_.buildImage()) {
        // A cell the image cannot hold: nothing is sent and nothing is left shown.
        progress_.hideProgress();
        return;
    }
    progress_.resetProgress(WriteExchange::kProgressMaximum);
    SerialOpenError error;
    if (!write_.start(port_.portDevice(), screen_.image(), error)) {
        progress_.hideProgress();
        reportOpenError(error);
        return;
    }
    lockWindow();
}

void RadioLinkCommands::cancelExchange() {
    if (exchangeKind_ == ExchangeKind::Read) {
        read_.cancel();
    } else if (exchangeKind_ == ExchangeKind::Write) {
        write_.cancel();
    }
    exchangeKind_ = ExchangeKind::None;
    releaseWindow();
}

void RadioLinkCommands::exchangeProgress(const std::string& textKey, int number, int position) {
    progress_.setProgress(texts_.text(textKey) + std::to_string(number), position);
}

void RadioLinkCommands::imageTaken() {
    screen_.showReadImage();
}

void RadioLinkCommands::exchangeReleased() {
    releaseWindow();
}

void RadioLinkCommands::exchangeSucceeded() {
    ask(PromptKind::Information, "MsgoperatingSuccess");
}

void RadioLinkCommands::exchangeFailed(const ExchangeFailure& failure) {
    ask(PromptKind::Error, failure.textKey, texts_.text(failure.detail));
}

void RadioLinkCommands::lockWindow() {
    busyLock_.lock(BusyScope::Transfer);
    progress_.showProgress();
}

void RadioLinkCommands::releaseWindow() {
    progress_.hideProgress();
    busyLock_.release(BusyScope::Transfer);
}

PromptAnswer RadioLinkCommands::ask(PromptKind kind, const std::string& key, const std::string& detail) {
    return prompts_.ask({kind, key, texts_.text("Caption"), texts_.text(key), detail});
}

void RadioLinkCommands::reportOpenError(const SerialOpenError& error) {
    ask(PromptKind::Error, "MsgComError", texts_.text(error.cause()));
}

} // namespace lowband
