// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/BackupStore.h"
#include "link/ExchangeListener.h"
#include "link/ImageDifferences.h"
#include "link/ReadExchange.h"
#include "link/UnfinishedWrite.h"
#include "link/WriteExchange.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lowband {

// What a safe write tells its owner beyond the reports of its exchanges.
class SafeWriteListener : public ExchangeListener {
public:
    enum class Phase { Idle, BackupRead, Writing, VerifyRead };

    // A new exchange begins: the progress bar starts again (a read's 128
    // blocks or a write's 122).
    virtual void phaseStarted(Phase phase) = 0;
    // The radio identifies itself with FF: the write takes it, the read does
    // not, so no backup can be taken. True writes without one.
    virtual bool writeWithoutBackup() = 0;
    // The backup is kept; the write follows (the listener's blocksStarting may still stop it).
    virtual void backupKept(const std::filesystem::path& /*file*/) {}
    // The radio read back after the write, against what was written: the
    // fields that differ, none when it holds the image. exchangeReleased follows.
    virtual void verified(const std::vector<ImageDifference>& differences) = 0;
};

// A write that can be undone: the ordinary read first, its image kept as a
// backup taken before a write (kWriteBackup), then the ordinary write; optionally a read
// back and a comparison after it. A failed backup read stops before any block
// goes out, except for a radio whose identification the read refuses (FF),
// which is written without a backup when the listener agrees.
class SafeWrite : private ExchangeListener {
public:
    using Phase = SafeWriteListener::Phase;
    struct Options {
        bool backup = true;
        bool verify = false;
        // The file written, for the unfinished-write entry; empty for the window's channels.
        std::filesystem::path written{};
        // The image is a channel plan: after the backup read only its fields go
        // over the radio's own memory (mergePlan). Without a backup read, or
        // for a memory written as it is (a restore), the image goes whole.
        bool overRadio = false;
    };

    // The read and the write may share one serial control.
    SafeWrite(StepScheduler& scheduler, SerialControl& readPort, SerialControl& writePort,
              const BackupStore& backups, SafeWriteListener& listener);

    // Before its first block every write is recorded in `store` (an earlier
    // entry's backup is kept: the radio has not been whole since), and the
    // entry is removed once the write's end has been reported.
    void recordIn(const UnfinishedWriteStore& store) { store_ = &store; }

    // Starts with the backup read (or, without backup, the write). False, with
    // the cause in error, when the port cannot be opened.
    bool start(const std::string& device, const RadioImage& image, Options options, SerialOpenError& error);

    // Stops at once: nothing more is sent and the port is closed. A write that
    // had sent a block is reported as a partial write (exchangeFailed with
    // MsgCancelled and the blocks taken); nothing else is reported.
    void cancel();

    bool running() const { return phase_ != Phase::Idle; }
    Phase phase() const { return phase_; }
    // The backup kept by the last write; empty when none was taken.
    const std::filesystem::path& backup() const { return backup_; }
    // The radio's identification from the last backup read; empty without one.
    const std::vector<std::uint8_t>& identification() const { return read_.identification(); }
    // The radio's fingerprint from the last backup read; empty without one.
    const std::string& fingerprint() const { return fingerprint_; }
    // What the last write sent: the plan over the radio's memory, or the image as given.
    const RadioImage& written() const { return image_; }
    // The write's blocks the radio acknowledged.
    int blocksTaken() const { return write_.blocksTaken(); }

private:
    void exchangeProgress(const std::string& textKey, int number, int position) override;
    void exchangeReleased() override;
    void exchangeSucceeded() override;
    void exchangeFailed(const ExchangeFailure& failure) override;
    bool acceptOtherBand(int radioBandIndex, int imageBandIndex) override;
    void exchangeStopped() override;
    bool blocksStarting(const std::vector<std::uint8_t>& identification) override;

    void enter(Phase phase);
    void startWrite();
    void startVerify();
    void identificationRefused();
    // Ends the whole write with a failure the owner is shown.
    void endWith(const ExchangeFailure& failure);
    // The write has ended and been reported: its entry goes.
    void forgetEntry();
    // The backup a partial write names.
    std::string restoringBackup() const;

    StepScheduler& scheduler_;
    const BackupStore& backups_;
    SafeWriteListener& listener_;
    RadioImage image_;
    RadioImage readBack_;
    ReadExchange read_;
    WriteExchange write_;
    Options options_;
    std::string device_;
    std::filesystem::path backup_;
    std::string fingerprint_;
    const UnfinishedWriteStore* store_ = nullptr;
    // This write's entry is in the store, naming this backup (an earlier write's when that one
    // was left unfinished): the one that puts the radio back.
    bool recorded_ = false;
    std::filesystem::path entryBackup_;
    // Why the write stopped before its first block, when the entry could not be kept.
    std::optional<ExchangeFailure> notRecorded_;
    Phase phase_ = Phase::Idle;
};

} // namespace lowband
