// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/BusyLock.h"
#include "link/LinkOptions.h"
#include "link/PortChoice.h"
#include "link/ReadExchange.h"
#include "link/SafeWrite.h"
#include "link/TransferProgress.h"
#include "radio/ChannelScreen.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <filesystem>
#include <functional>
#include <string>

namespace lowband {

// The main window's Read, Write, Verify and Restore commands and the cancel
// action of the progress panel, on their two serial controls.
class RadioLinkCommands : private SafeWriteListener {
public:
    // The exchange the progress panel's cancel ends.
    enum class ExchangeKind { None, Read, Write, Verify };

    RadioLinkCommands(StepScheduler& scheduler, SerialControl& readPort, SerialControl& writePort,
                      ChannelScreen& screen, TransferProgress& progress, BusyLock& busyLock, PortChoice& port,
                      Prompts& prompts, const LanguageTexts& texts, const LinkOptions& options,
                      const BackupStore& backups);

    // Read: the exchange at once (the window has asked about unsaved changes);
    // the image changes only when it succeeds.
    void readRadio();
    // Write: the cell being edited committed, the table check, the question,
    // the image built from the screen, then (after the backup read, when the
    // options say so) blocks 0..122 of it over the radio's own memory
    // (mergePlan); without the backup read the image as built.
    void writeRadio();
    // Verify: the image built from the screen against the radio, read anew;
    // the differences by what they mean, or that they match.
    void verifyRadio();
    // Restore: a backup file written into the radio as it is; the screen is
    // not touched.
    void restoreRadio(const std::filesystem::path& backup);
    // Where a verify that found differences shows them (the window's table);
    // without one they are listed in a message box.
    using DifferenceTable = std::function<void(const std::string& summary, const std::vector<DifferenceRow>& rows)>;
    void showDifferencesIn(DifferenceTable table) { differenceTable_ = std::move(table); }
    // Every write is recorded in `store` until its end has been reported.
    void recordUnfinishedWritesIn(const UnfinishedWriteStore& store);
    // A write the program did not live to finish: which radio, and the choice
    // of restoring its backup now, opening the backup (openBackup), or later
    // (the entry stays for the next start).
    void offerUnfinishedWrite(const std::function<void(const std::filesystem::path&)>& openBackup);
    // Ends the running exchange at once and releases the window; a write that
    // has begun sending blocks is ended only when the user confirms it (No is
    // the default), and then says how far it came.
    void cancelExchange();

    bool running() const { return read_.running() || safeWrite_.running() || verify_.running(); }
    bool radioWasRead() const { return read_.radioWasRead(); }
    // The fingerprint of the radio the last Read took into the screen's image.
    std::string readFingerprint() const;
    ExchangeKind exchangeKind() const { return exchangeKind_; }
    // The backup taken before the last write; empty when none was.
    const std::filesystem::path& lastBackup() const { return safeWrite_.backup(); }

private:
    void exchangeProgress(const std::string& textKey, int number, int position) override;
    void imageTaken() override;
    void exchangeReleased() override;
    void exchangeSucceeded() override;
    void exchangeFailed(const ExchangeFailure& failure) override;
    bool acceptOtherBand(int radioBandIndex, int imageBandIndex) override;
    void phaseStarted(Phase phase) override;
    bool writeWithoutBackup() override;
    void verified(const std::vector<ImageDifference>& differences) override;

    // `written` names the file for the unfinished-write entry, which goes as it is; the
    // screen's channels (no file) go over the radio's own memory read for the backup.
    void startWrite(const RadioImage& image, const std::filesystem::path& written = {});
    void restoreFile(const std::filesystem::path& backup, bool confirm);
    void showDifferences(const std::vector<ImageDifference>& differences);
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
    const LinkOptions& options_;
    const BackupStore& backups_;
    ReadExchange read_;
    SafeWrite safeWrite_;
    RadioImage verifyImage_;
    RadioImage verifyTarget_;
    ReadExchange verify_;
    const UnfinishedWriteStore* unfinishedWrites_ = nullptr;
    ExchangeKind exchangeKind_ = ExchangeKind::None;
    DifferenceTable differenceTable_;
};

} // namespace lowband
