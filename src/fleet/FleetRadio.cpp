// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/FleetRadio.h"

#include "fleet/FleetSession.h"
#include "link/UnfinishedWrite.h"
#include "radio/Bands.h"
#include "radio/ValueEncodings.h"

namespace lowband {
namespace {

// Runs one radio through SafeWrite and turns its callbacks into a single roster row. start()
// resets the row, the callbacks fill in result, block count and detail, and finish() adds what the
// write knows about the radio, records the row in the session and tells the listener. Refusals are
// decided in the callbacks that return false. done_ keeps each run to one row, whichever path ends
// it.
constexpr std::size_t kIdentificationBandByte = 5;

// The band the radio says it is set for, from its identification.
std::string identifiedBand(const std::vector<std::uint8_t>& identification) {
    // Byte 5 needs at least six bytes; a shorter identification, like an unknown band code, gives
    // an empty name.
    if (identification.size() <= kIdentificationBandByte) {
        return {};
    }
    const std::optional<int> band = bandIndexFromCode(identification[kIdentificationBandByte]);
    return band ? std::string(bandAt(*band).name) : std::string();
}

} // namespace

FleetRadio::FleetRadio(FleetSession& session, StepScheduler& scheduler, SerialControl& port,
                       FleetRadioListener& listener)
    : session_(session), listener_(listener), write_(scheduler, port, port, session.backups(), *this) {}

bool FleetRadio::start(const std::string& portName, const std::string& device, SerialOpenError& error) {
    const FleetSession::Plan& plan = session_.plan();
    // A fresh row starts out as Failed, so a run that ends before any callback sets a result is
    // listed as a failure.
    row_ = RosterRow{};
    row_.port = portName;
    row_.planFile = plan.file.string();
    row_.planSha256 = plan.sha256;
    done_ = false;
    const SafeWrite::Options options{true, true, plan.file, !plan.wholeImage};
    if (!write_.start(device, plan.image, options, error)) {
        row_.detail = session_.texts().text(error.cause());
        // The listener hears radioDone() before start() returns false.
        finish();
        return false;
    }
    return true;
}

void FleetRadio::cancel() {
    write_.cancel();
    // If cancelling the write has already led to finish(), the row is in the roster and must not
    // change any more.
    if (!done_) {
        row_.detail = session_.texts().text("MsgCancelled");
        finish();
    }
}

void FleetRadio::finish() {
    if (done_) {
        return;
    }
    // Set before the listener is called, so that a cancel() from inside radioDone() cannot record
    // a second row.
    done_ = true;
    row_.time = UnfinishedWriteStore::now();
    row_.fingerprint = write_.fingerprint();
    row_.identification = spacedHex(write_.identification());
    row_.band = identifiedBand(write_.identification());
    row_.backupFile = write_.backup().string();
    session_.record(row_);
    listener_.radioDone(row_);
}

void FleetRadio::phaseStarted(Phase phase) {
    listener_.radioPhase(row_.port, phase);
}

void FleetRadio::exchangeProgress(const std::string& textKey, int, int position) {
    // Counted only while writing, so progress of the backup read or the read back leaves the
    // number alone. After a cancel it still holds the last count.
    if (write_.phase() == Phase::Writing) {
        row_.blocksWritten = write_.blocksTaken();
    }
    listener_.radioProgress(row_.port, textKey, position);
}

void FleetRadio::exchangeReleased() {
    finish();
}

// Only a write without its read back ends here; the fleet always reads back.
void FleetRadio::exchangeSucceeded() {
    row_.result = FleetResult::Written;
    // Blocks are numbered from 0, so the last index plus one is their count.
    row_.blocksWritten = RadioImage::kLastWrittenBlock + 1;
}

void FleetRadio::exchangeFailed(const ExchangeFailure& failure) {
    // acceptOtherBand() and blocksStarting() set these results before they return false; a failure
    // reported afterwards must not turn the refusal into Failed.
    if (row_.result == FleetResult::RefusedBand || row_.result == FleetResult::RefusedAgain) {
        return;
    }
    row_.result = FleetResult::Failed;
    // Only a partial write brings a block count of its own; otherwise the row keeps the one it
    // has.
    if (failure.partialWrite()) {
        row_.blocksWritten = failure.blocksTaken;
    }
    const std::string cause = session_.texts().text(failure.detail);
    row_.detail = session_.texts().text(failure.textKey) + (cause.empty() ? "" : " (" + cause + ")");
}

bool FleetRadio::acceptOtherBand(int, int) {
    // Another band is refused without asking the listener.
    row_.result = FleetResult::RefusedBand;
    return false;
}

bool FleetRadio::blocksStarting(const std::vector<std::uint8_t>&) {
    // The listener is asked only about a fingerprint the session already holds; a radio new to the
    // session goes straight on.
    if (session_.written(write_.fingerprint()) && !listener_.writeAgain(write_.fingerprint())) {
        row_.result = FleetResult::RefusedAgain;
        return false;
    }
    return true;
}

// The plan goes over the radio's own memory: without that memory nothing is written.
bool FleetRadio::writeWithoutBackup() {
    row_.result = FleetResult::RefusedNoIdentity;
    return false;
}

void FleetRadio::backupKept(const std::filesystem::path& file) {
    row_.backupFile = file.string();
}

void FleetRadio::verified(const std::vector<ImageDifference>& differences) {
    // A mismatch still counts all blocks as written, so the session remembers this radio and asks
    // before writing it again.
    row_.blocksWritten = RadioImage::kLastWrittenBlock + 1;
    row_.verified = differences.empty();
    row_.result = differences.empty() ? FleetResult::Written : FleetResult::Failed;
    if (!differences.empty()) {
        row_.detail = session_.texts().text("FleetDiffersAfterWrite");
    }
}

} // namespace lowband
