// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/FrameLog.h"
#include "emulator/PseudoTerminal.h"
#include "emulator/RadioEngine.h"
#include "emulator/ReplyFaults.h"
#include "emulator/WirePacer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lowband {

// The radio on its pty: reads what the tool sends, feeds the engine at the
// line's pace, writes the answers (after the faults have had their way), saves
// the memory and ends when it is told to or a fault says so.
class RadioLoop {
public:
    struct Settings {
        bool pace = false;
        bool split = false;
        bool exitAfterWrite = false;
        bool exchangeTimeout = true; // a waiting exchange is given up after a second of silence
        std::optional<std::filesystem::path> save;
    };

    RadioLoop(PseudoTerminal& pty, RadioEngine& engine, ReplyFaults& faults, FrameLog& log,
              Settings settings);

    // Runs until `stopFd` becomes readable (0), a hang-up or exit after a
    // write is due (0), or the pty fails (1). A failed save is reported on
    // stderr at once and makes the status 1.
    int run(int stopFd);

private:
    enum class Ending { None, HangUp, ExitAfterWrite };

    int serve(int stopFd);
    void deliver(WirePacer::TimePoint now);
    void handle(const RadioEngine::Frame& frame, WirePacer::TimePoint now);
    bool exchangeMayTimeOut() const;
    bool flush(WirePacer::TimePoint now);
    bool readLine(WirePacer::TimePoint now);
    void save();

    PseudoTerminal& pty_;
    RadioEngine& engine_;
    ReplyFaults& faults_;
    FrameLog& log_;
    Settings settings_;
    WirePacer wire_;
    RadioImage savedMemory_;
    Ending ending_ = Ending::None;
    std::optional<WirePacer::TimePoint> endingSince_;
    std::string endingReason_;
    bool waitWritable_ = false;
    std::optional<WirePacer::TimePoint> slaveAbsentUntil_;
    std::optional<WirePacer::TimePoint> lastReceived_; // when the engine last got a byte
    std::optional<WirePacer::TimePoint> lastWritten_;  // when the last answer byte went out
    // Timed wake-ups come late by a fairly steady amount (tens of microseconds, more on a virtual
    // machine). Waking that much early, as learnt from the last wake-ups, puts paced bytes on the
    // line at their time on average instead of always after it.
    WirePacer::Clock::duration wakeAhead_{};
    int status_ = 0;
};

} // namespace lowband
