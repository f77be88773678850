// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SafeWrite.h"

#include "files/DataFileError.h"
#include "radio/PlanMerge.h"
#include "radio/RadioFingerprint.h"
#include "radio/ValueEncodings.h"

namespace lowband {

// Chains a backup read, a write and an optional read back into one operation, with phase_ saying
// which exchange the incoming reports belong to. Both reads fill readBack_: the first is saved as
// the backup and may be merged into image_, the second is compared with image_. Reports from the
// exchanges arrive at the private listener methods, which start the next phase or pass the outcome
// to the owner. When a store is set, an entry is recorded before the first block and removed after
// the outcome has been reported.
SafeWrite::SafeWrite(StepScheduler& scheduler, SerialControl& readPort, SerialControl& writePort,
                     const BackupStore& backups, SafeWriteListener& listener)
    : scheduler_(scheduler), backups_(backups), listener_(listener),
      read_(scheduler, readPort, readBack_, *this), write_(scheduler, writePort, *this) {
    read_.onIdentificationRefused = [this] {
        if (phase_ == Phase::BackupRead) {
            // Out of the receive handler first: the read is cancelled from the event loop.
            scheduler_.post([this] { identificationRefused(); });
        }
    };
}

bool SafeWrite::start(const std::string& device, const RadioImage& image, Options options,
                      SerialOpenError& error) {
    image_ = image;
    options_ = options;
    device_ = device;
    // Results of an earlier write go first, so the accessors and the failure reports cannot name
    // its backup or fingerprint.
    backup_.clear();
    fingerprint_.clear();
    notRecorded_.reset();
    recorded_ = false;
    entryBackup_.clear();
    if (!options.backup) {
        enter(Phase::Writing);
        if (!write_.start(device_, image_, error)) {
            // A port that fails to open here is reported through the return value and error alone;
            // the later phases, which have no caller to return to, use endWith.
            phase_ = Phase::Idle;
            return false;
        }
        return true;
    }
    enter(Phase::BackupRead);
    if (!read_.start(device_, error)) {
        phase_ = Phase::Idle;
        return false;
    }
    return true;
}

void SafeWrite::cancel() {
    const Phase was = phase_;
    // Idle comes before the cancel, so a report that an exchange makes while stopping finds no
    // phase to act on.
    phase_ = Phase::Idle;
    if (was == Phase::BackupRead || was == Phase::VerifyRead) {
        read_.cancel();
    } else if (was == Phase::Writing) {
        write_.cancel();
        // With no frame sent the radio's memory is untouched, and there is no partial write to
        // report.
        if (write_.framesSent() > 0) {
            ExchangeFailure partial{"MsgCancelled", {}, write_.blocksTaken(), restoringBackup(), device_};
            listener_.exchangeFailed(partial);
        }
        // After the report, because restoringBackup chooses its path by recorded_, which this
        // clears.
        forgetEntry();
    }
}

void SafeWrite::enter(Phase phase) {
    phase_ = phase;
    listener_.phaseStarted(phase);
}

void SafeWrite::startWrite() {
    enter(Phase::Writing);
    SerialOpenError error;
    if (!write_.start(device_, image_, error)) {
        endWith({"MsgComError", error.cause()});
    }
}

void SafeWrite::startVerify() {
    enter(Phase::VerifyRead);
    SerialOpenError error;
    if (!read_.start(device_, error)) {
        endWith({"MsgComError", error.cause()});
    }
}

void SafeWrite::identificationRefused() {
    // This runs from a posted call; a cancel may have come in between, and then nothing may be
    // started.
    if (phase_ != Phase::BackupRead) {
        return;
    }
    // The read is ended before the write starts, since both may use the same serial control.
    read_.cancel();
    if (listener_.writeWithoutBackup()) {
        startWrite();
        return;
    }
    phase_ = Phase::Idle;
    listener_.exchangeStopped();
    listener_.exchangeReleased();
}

void SafeWrite::endWith(const ExchangeFailure& failure) {
    // Idle is set before the listener is told, so running() is already false inside its handlers.
    phase_ = Phase::Idle;
    listener_.exchangeFailed(failure);
    listener_.exchangeReleased();
}

// Only this write's own entry: one left by an earlier write stays until a write has been recorded.
void SafeWrite::forgetEntry() {
    // recorded_ is set only after store_ was found non-null, so it also guards the pointer.
    // Clearing it makes a second call do nothing.
    if (recorded_) {
        store_->clear();
        recorded_ = false;
    }
}

std::string SafeWrite::restoringBackup() const {
    // With an entry recorded, its backup may be an earlier one than the backup this write took.
    return (recorded_ ? entryBackup_ : backup_).string();
}

bool SafeWrite::blocksStarting(const std::vector<std::uint8_t>& identification) {
    // The listener is asked first: when it declines, no entry is written.
    if (!listener_.blocksStarting(identification)) {
        return false;
    }
    if (store_ == nullptr) {
        return true;
    }
    UnfinishedWrite entry{device_, spacedHex(identification), backup_, options_.written,
                          UnfinishedWriteStore::now()};
    if (const std::optional<UnfinishedWrite> earlier = store_->load(); earlier && !earlier->backup.empty()) {
        // Example: a write that kept backup A was left unfinished, and this one has just kept B
        // from the half-written radio. The entry names A, the last whole memory.
        entry.backup = earlier->backup;
    }
    try {
        store_->record(entry);
    } catch (const DataFileError& e) {
        // Kept for exchangeStopped, which reports this failure in place of a plain stop.
        notRecorded_ = ExchangeFailure{"MsgUnfinishedNotKept", e.message()};
        return false;
    }
    recorded_ = true;
    entryBackup_ = entry.backup;
    return true;
}

void SafeWrite::exchangeProgress(const std::string& textKey, int number, int position) {
    listener_.exchangeProgress(textKey, number, position);
}

// Only the write's own release ends the whole; the reads' releases come
// before what follows them.
void SafeWrite::exchangeReleased() {
    if (phase_ == Phase::Writing) {
        phase_ = Phase::Idle;
        listener_.exchangeReleased();
    }
}

void SafeWrite::exchangeSucceeded() {
    switch (phase_) {
    case Phase::BackupRead:
        // Taken while readBack_ still holds the radio's memory from before the write; the read
        // back reuses the same image.
        fingerprint_ = radioFingerprint(read_.identification(), readBack_);
        if (options_.overRadio) {
            // The merged result replaces image_, so it is what the write sends, what written()
            // returns and what the read back is compared with. The backup below saves readBack_
            // itself, without the plan.
            image_ = mergePlan(image_, readBack_);
        }
        try {
            backup_ = backups_.save(readBack_, kWriteBackup, fingerprint_);
        } catch (const DataFileError& e) {
            // Without a saved backup the operation ends here, before the write is started.
            endWith({"MsgBackupSaveFailed", e.message()});
            return;
        }
        listener_.backupKept(backup_);
        startWrite();
        break;
    case Phase::Writing:
        if (options_.verify) {
            // The write closes its port when this returns; the read back opens it after.
            phase_ = Phase::VerifyRead;
            scheduler_.post([this] {
                // A cancel before the posted call runs sets Idle, and the port is then not opened
                // again.
                if (phase_ == Phase::VerifyRead) {
                    startVerify();
                }
            });
            return;
        }
        listener_.exchangeSucceeded();
        forgetEntry();
        break;
    case Phase::VerifyRead: {
        phase_ = Phase::Idle;
        std::vector<ImageDifference> differences = imageDifferences(image_, readBack_);
        listener_.verified(differences);
        forgetEntry();
        listener_.exchangeReleased();
        break;
    }
    case Phase::Idle:
        break;
    }
}

void SafeWrite::exchangeFailed(const ExchangeFailure& failure) {
    switch (phase_) {
    case Phase::BackupRead:
        endWith({"MsgBackupReadFailed", failure.detail});
        break;
    case Phase::Writing: {
        // A copy, since the failure arrives const and the backup and port have to be added for the
        // owner.
        ExchangeFailure withBackup = failure;
        withBackup.backup = restoringBackup();
        withBackup.port = device_;
        listener_.exchangeFailed(withBackup); // the write's release follows
        forgetEntry();
        break;
    }
    case Phase::VerifyRead:
        endWith(failure);
        // The write itself had succeeded, so its entry goes even though the read back failed.
        forgetEntry();
        break;
    case Phase::Idle:
        break;
    }
}

bool SafeWrite::acceptOtherBand(int radioBandIndex, int imageBandIndex) {
    return listener_.acceptOtherBand(radioBandIndex, imageBandIndex);
}

void SafeWrite::exchangeStopped() {
    if (notRecorded_) {
        listener_.exchangeFailed(*notRecorded_); // the write's release follows
        return;
    }
    listener_.exchangeStopped();
}

} // namespace lowband
