// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fleet/FleetRoster.h"
#include "link/SafeWrite.h"

#include <functional>
#include <string>

namespace lowband {

class FleetSession;

// What the owner of one radio's programming hears: its progress, the
// question before a radio of this session is written again, and its end.
class FleetRadioListener {
public:
    virtual ~FleetRadioListener() = default;
    // A phase begins (the backup read, the write, the read back): the bar starts again.
    virtual void radioPhase(const std::string& /*port*/, SafeWriteListener::Phase /*phase*/) {}
    virtual void radioProgress(const std::string& /*port*/, const std::string& /*textKey*/,
                               int /*position*/) {}
    // The radio was written earlier in this session: true writes it again.
    virtual bool writeAgain(const std::string& fingerprint) = 0;
    // The radio is done; its row is in the session's roster already.
    virtual void radioDone(const RosterRow& row) = 0;
};

// One radio of a fleet on one port: the backup read, the band check, the
// session's plan over the radio's own memory, the write and the read back,
// all through SafeWrite, and the roster row they make.
class FleetRadio : private SafeWriteListener {
public:
    FleetRadio(FleetSession& session, StepScheduler& scheduler, SerialControl& port,
               FleetRadioListener& listener);

    // Starts on `device`; `portName` is what the roster calls it. False, with
    // the cause in error, when the port cannot be opened (and the radio is
    // in the roster as failed).
    bool start(const std::string& portName, const std::string& device, SerialOpenError& error);
    // Stops at once; a write that had begun is in the roster as failed at its block.
    void cancel();
    bool running() const { return write_.running(); }

private:
    void exchangeProgress(const std::string& textKey, int number, int position) override;
    void exchangeReleased() override;
    void exchangeSucceeded() override;
    void exchangeFailed(const ExchangeFailure& failure) override;
    bool acceptOtherBand(int radioBandIndex, int imageBandIndex) override;
    bool blocksStarting(const std::vector<std::uint8_t>& identification) override;
    void phaseStarted(Phase phase) override;
    bool writeWithoutBackup() override;
    void backupKept(const std::filesystem::path& file) override;
    void verified(const std::vector<ImageDifference>& differences) override;

    // Into the roster, once: the row as it stands.
    void finish();

    FleetSession& session_;
    FleetRadioListener& listener_;
    SafeWrite write_;
    RosterRow row_;
    bool done_ = true;
};

} // namespace lowband
