// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/DoctorReport.h"
#include "link/SerialControl.h"
#include "link/StepLoop.h"
#include "link/StepScheduler.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lowband {

// What comes back on the line to the program command, up to the radio's
// identification and never beyond:
//   02 'PROGRAM' -> 06;  02 -> identification (8 bytes, first 50)
// Nothing is read from the radio's memory or written to it; the radio is left
// waiting for an acknowledge it never gets, which the next 02 'PROGRAM' ends.
class LineCheck : private StepLoopClient {
public:
    enum class Outcome {
        NoAnswer,         // nothing at all
        Echo,             // our own bytes came back
        Noise,            // bytes that are no reply
        NoIdentification, // acknowledged, then no identification
        Identified,       // the identification, first byte 50
        IdentifiedFF,     // an identification beginning FF, which a read refuses
        LineFailed,       // the port failed while the check ran
    };
    struct Result {
        Outcome outcome = Outcome::NoAnswer;
        std::vector<std::uint8_t> received; // what came back to the frame last sent
        TextMessage lineError;
    };

    static constexpr int kPollIntervalMs = 9;
    static constexpr int kPollLimit = 240; // the time-out of a read

    LineCheck(StepScheduler& scheduler, SerialControl& serial);

    // Opens the port (9600 8N1, RTS) and sends the program command. False,
    // with the cause in error, when the port cannot be opened.
    bool start(const std::string& device, SerialOpenError& error);
    // Stops a check that runs; onEnded is not called.
    void cancel();
    bool running() const { return running_; }

    // From the event loop, once the port is closed again.
    std::function<void(const Result&)> onEnded;

private:
    enum class State { ProgramSent, IdentifySent };

    void startStep() override;
    void repliedStep() override;
    void replyReceived(const std::string& replyHex) override;
    void gaveUp() override;
    void lineFailed(const TextMessage& message) override;

    // What the bytes so far say, or nothing while more may make them clearer.
    std::optional<Outcome> judge(bool timedOut) const;
    void end(Outcome outcome);

    SerialControl& serial_;
    StepLoop loop_;
    State state_ = State::ProgramSent;
    bool running_ = false;
    std::optional<Outcome> outcome_;
    Result result_;
};

// The line check's verdict, its finding and, for a problem, the fix.
CheckResult lineCheckResult(const LineCheck::Result& result);
// A port that could not be opened.
CheckResult lineOpenFailure(const SerialOpenError& error);
// The port is held by another program: the check keeps off it.
CheckResult lineNotTried();

} // namespace lowband
