// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/RadioLinkCommands.h"

#include "files/ChannelDataFile.h"
#include "files/DataFileError.h"
#include "link/FailureText.h"
#include "link/WriteConcerns.h"
#include "link/LocalTime.h"
#include "radio/RadioFingerprint.h"
#include "settings/FilledText.h"

namespace lowband {

// Runs the window's radio commands over three exchanges: a read into the screen's image, a write,
// and a verifying read into an image of its own. A command returns at once when an exchange is
// running; otherwise it asks its questions, opens the port and locks the window. The exchanges
// then report back through the listener methods, which consult exchangeKind_ where the outcome
// depends on the command. Both writing commands meet in startWrite(), and both kinds of comparison
// end in showDifferences(). The objects passed in are held by reference and must outlive this one.
RadioLinkCommands::RadioLinkCommands(StepScheduler& scheduler, SerialControl& readPort,
                                     SerialControl& writePort, ChannelScreen& screen,
                                     TransferProgress& progress, BusyLock& busyLock, PortChoice& port,
                                     Prompts& prompts, const LanguageTexts& texts, const LinkOptions& options,
                                     const BackupStore& backups)
    : screen_(screen), progress_(progress), busyLock_(busyLock), port_(port), prompts_(prompts),
      texts_(texts), options_(options), backups_(backups), read_(scheduler, readPort, screen.image(), *this),
      safeWrite_(scheduler, readPort, writePort, backups, *this),
      verify_(scheduler, readPort, verifyImage_, *this) {}

void RadioLinkCommands::readRadio() {
    if (running()) {
        return;
    }
    SerialOpenError error;
    port_.exchangeStarting();
    if (!read_.start(port_.portDevice(), error)) {
        reportOpenError(error);
        return;
    }
    // Set only once the port is open, so a failed open leaves the earlier kind standing.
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
    // Tested after the commit, so a frequency just typed into an otherwise empty table counts.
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
    // The concerns are judged on the built image, which is what would be sent. The panel has been
    // showing since before the build, so a refusal has to hide it again.
    if (!acceptWriteConcerns(screen_.image(), prompts_, texts_)) {
        progress_.hideProgress();
        return;
    }
    startWrite(screen_.image());
}

void RadioLinkCommands::restoreRadio(const std::filesystem::path& backup) {
    restoreFile(backup, true);
}

// The store is used from both sides: safeWrite_ records into it and offerUnfinishedWrite() reads
// from it. Only its address is kept, so it must outlive this object.
void RadioLinkCommands::recordUnfinishedWritesIn(const UnfinishedWriteStore& store) {
    unfinishedWrites_ = &store;
    safeWrite_.recordIn(store);
}

void RadioLinkCommands::offerUnfinishedWrite(
    const std::function<void(const std::filesystem::path&)>& openBackup) {
    const std::optional<UnfinishedWrite> entry =
        unfinishedWrites_ != nullptr ? unfinishedWrites_->load() : std::nullopt;
    if (!entry || running()) {
        return;
    }
    // With no backup there is nothing to restore or open, so the user is told once and the entry
    // is cleared; left in place, it would bring the same message at the next start.
    if (entry->backup.empty()) {
        prompts_.ask({PromptKind::Information, "MsgUnfinishedNoBackup", texts_.text("Caption"),
                      fillPlaceholders(texts_.text("MsgUnfinishedNoBackup"), {entry->port, entry->started}),
                      ""});
        unfinishedWrites_->clear();
        return;
    }
    const PromptAnswer answer =
        prompts_.ask({PromptKind::QuestionRestoreOpenLater, "MsgUnfinishedWrite", texts_.text("Caption"),
                      fillPlaceholders(texts_.text("MsgUnfinishedWrite"),
                                       {entry->port, entry->identification, entry->started}) +
                          "\n" + texts_.text("MsgUnfinishedMix"),
                      fillPlaceholders(texts_.text("MsgBackupKept"), {entry->backup.string()})});
    if (answer == PromptAnswer::Restore) {
        // No second confirmation, because choosing Restore in the question above already was one.
        restoreFile(entry->backup, false);
    } else if (answer == PromptAnswer::Open) {
        openBackup(entry->backup);
    }
}

// Loads the file before asking anything, so an unreadable backup is reported without a pointless
// question and before the port is touched.
void RadioLinkCommands::restoreFile(const std::filesystem::path& backup, bool confirm) {
    if (running()) {
        return;
    }
    RadioImage memory;
    try {
        memory = ChannelDataFile::load(backup);
    } catch (const DataFileError& e) {
        ask(PromptKind::Error, "MsgOpenReadError", texts_.text(e.message()));
        return;
    }
    if (confirm && ask(PromptKind::QuestionYesNo, "MsgRestore", backup.string()) != PromptAnswer::Yes) {
        return;
    }
    exchangeKind_ = ExchangeKind::Write;
    progress_.showProgress();
    startWrite(memory, backup);
}

// Expects the caller to have shown the progress panel, and hides it on each path that starts no
// write. Once the write has started, the panel and the lock stay until releaseWindow().
void RadioLinkCommands::startWrite(const RadioImage& image, const std::filesystem::path& written) {
    SerialOpenError error;
    // Comes before the options are asked as well as the port, so that where both rest on the same
    // settings file, an edit made meanwhile counts for this write.
    port_.exchangeStarting();
    // The last flag is on exactly when no file is named, which tells the screen's channels from a
    // restored backup.
    SafeWrite::Options options{options_.backupBeforeWrite(), options_.verifyAfterWrite(), written,
                               written.empty()};
    // With no place for the backup, asked before the radio is touched rather than refused after its read.
    if (options.backup && backups_.folder().empty()) {
        Prompt question{PromptKind::QuestionYesNo, "MsgNoBackupFolderAsk", texts_.text("Caption"),
                        texts_.text("MsgNoBackupFolderAsk"), texts_.text("BackupNoFolder")};
        question.defaultNo = true;
        if (prompts_.ask(question) != PromptAnswer::Yes) {
            progress_.hideProgress();
            return;
        }
        // Yes means going on without a backup, so the write must not be asked to make one.
        options.backup = false;
    }
    if (!safeWrite_.start(port_.portDevice(), image, options, error)) {
        progress_.hideProgress();
        reportOpenError(error);
        return;
    }
    lockWindow();
}

void RadioLinkCommands::verifyRadio() {
    if (running() || !screen_.buildImage()) {
        return;
    }
    // A copy, so that the comparison at the end uses the channels as they were built here,
    // whatever the screen's image holds by then.
    verifyTarget_ = screen_.image();
    SerialOpenError error;
    port_.exchangeStarting();
    if (!verify_.start(port_.portDevice(), error)) {
        reportOpenError(error);
        return;
    }
    exchangeKind_ = ExchangeKind::Verify;
    lockWindow();
    progress_.resetProgress(ReadExchange::kProgressMaximum);
}

void RadioLinkCommands::cancelExchange() {
    // Only the phase that sends blocks asks first; a write in another phase is ended at once, like
    // a read or a verify.
    if (exchangeKind_ == ExchangeKind::Write && safeWrite_.phase() == SafeWrite::Phase::Writing) {
        // Blocks have gone out: a stray Escape must not leave the radio half written.
        Prompt question{PromptKind::QuestionYesNo, "MsgStopWrite", texts_.text("Caption"),
                        texts_.text("MsgStopWrite"), ""};
        question.defaultNo = true;
        if (prompts_.ask(question) != PromptAnswer::Yes || !safeWrite_.running()) {
            return; // kept on, or ended while the question was open
        }
    }
    if (exchangeKind_ == ExchangeKind::Read) {
        read_.cancel();
    } else if (exchangeKind_ == ExchangeKind::Write) {
        safeWrite_.cancel();
    } else if (exchangeKind_ == ExchangeKind::Verify) {
        verify_.cancel();
    }
    // The only place that sets None. An exchange that ends by itself leaves its kind standing, so
    // running() tells whether one is active, not exchangeKind_.
    exchangeKind_ = ExchangeKind::None;
    releaseWindow();
}

void RadioLinkCommands::exchangeProgress(const std::string& textKey, int number, int position) {
    // The number follows the text directly, so a space between them has to be part of the language
    // text.
    progress_.setProgress(texts_.text(textKey) + std::to_string(number), position);
}

void RadioLinkCommands::imageTaken() {
    // A verify reads into verifyImage_ and leaves the screen's image alone, so only a Read has
    // something new to show.
    if (exchangeKind_ == ExchangeKind::Read) {
        screen_.showReadImage();
    }
}

void RadioLinkCommands::exchangeReleased() {
    releaseWindow();
}

void RadioLinkCommands::exchangeSucceeded() {
    // The Verify command compares here, once its read is complete; the check that belongs to a
    // write delivers its differences through verified() instead.
    if (exchangeKind_ == ExchangeKind::Verify) {
        showDifferences(imageDifferences(verifyTarget_, verifyImage_));
        return;
    }
    // Said in the window's status line, naming the port and the time: no box to click away.
    const std::string done = exchangeKind_ == ExchangeKind::Read ? "StatusRead" : "StatusWritten";
    prompts_.ask({PromptKind::Notice, "MsgoperatingSuccess", texts_.text("Caption"),
                  fillPlaceholders(texts_.text(done), {port_.portDevice(), localTimeText("%H:%M")}), ""});
}

void RadioLinkCommands::exchangeFailed(const ExchangeFailure& failure) {
    prompts_.ask({PromptKind::Error, failure.textKey, texts_.text("Caption"), failureText(texts_, failure),
                  failureDetailText(texts_, failure)});
}

bool RadioLinkCommands::acceptOtherBand(int radioBandIndex, int imageBandIndex) {
    Prompt question{PromptKind::QuestionYesNo, "MsgBandDiffers", texts_.text("Caption"),
                    otherBandText(texts_, radioBandIndex, imageBandIndex), ""};
    // Only Yes accepts, and No is the default, so a key pressed by habit does not send channels of
    // another band.
    question.defaultNo = true;
    return prompts_.ask(question) == PromptAnswer::Yes;
}

void RadioLinkCommands::phaseStarted(Phase phase) {
    // One bar serves the phases of a write in turn, each with its own maximum. That is why
    // startWrite() sets none, unlike readRadio() and verifyRadio().
    progress_.resetProgress(phase == Phase::Writing ? WriteExchange::kProgressMaximum
                                                    : ReadExchange::kProgressMaximum);
}

bool RadioLinkCommands::writeWithoutBackup() {
    Prompt question{PromptKind::QuestionYesNo, "MsgNoBackupAsk", texts_.text("Caption"),
                    texts_.text("MsgNoBackupAsk"), ""};
    question.defaultNo = true;
    return prompts_.ask(question) == PromptAnswer::Yes;
}

void RadioLinkCommands::verified(const std::vector<ImageDifference>& differences) {
    showDifferences(differences);
}

void RadioLinkCommands::showDifferences(const std::vector<ImageDifference>& differences) {
    if (differences.empty()) {
        ask(PromptKind::Information, "MsgVerifyMatch");
        return;
    }
    const std::string summary =
        texts_.text(TextMessage::of("MsgVerifyDiffers", std::to_string(differences.size())));
    // With a table set, the rows go there and no box opens; without one, the same differences
    // become lines in the detail of an error box.
    if (differenceTable_) {
        std::vector<DifferenceRow> rows;
        for (const ImageDifference& difference : differences) {
            rows.push_back(differenceRow(difference, texts_));
        }
        differenceTable_(summary, rows);
        return;
    }
    std::string list;
    for (const ImageDifference& difference : differences) {
        list += describeDifference(difference, texts_) + "\n";
    }
    prompts_.ask({PromptKind::Error, "MsgVerifyDiffers", texts_.text("Caption"), summary, list});
}

void RadioLinkCommands::lockWindow() {
    busyLock_.lock(BusyScope::Transfer);
    progress_.showProgress();
}

// Undoes lockWindow() in reverse order: the panel goes before the window is unlocked.
void RadioLinkCommands::releaseWindow() {
    progress_.hideProgress();
    busyLock_.release(BusyScope::Transfer);
}

// The key names both the prompt and its text. Prompts with placeholders to fill or No as default
// are built by hand instead.
PromptAnswer RadioLinkCommands::ask(PromptKind kind, const std::string& key, const std::string& detail) {
    return prompts_.ask({kind, key, texts_.text("Caption"), texts_.text(key), detail});
}

void RadioLinkCommands::reportOpenError(const SerialOpenError& error) {
    // The cause is wrapped as an exchange failure so that open errors get their detail from the
    // same function as failed exchanges.
    ask(PromptKind::Error, "MsgComError", failureDetailText(texts_, {"MsgComError", error.cause()}));
}

std::string RadioLinkCommands::readFingerprint() const {
    // Pairs the identification held by read_ with the screen's image as it stands at the call, not
    // with a copy kept from the Read.
    return radioFingerprint(read_.identification(), screen_.image());
}

} // namespace lowband
