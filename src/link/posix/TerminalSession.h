// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ExchangeListener.h"
#include "link/FileTraceSink.h"
#include "link/PortMap.h"
#include "link/SerialControl.h"
#include "link/TerminalExchangeListener.h"
#include "link/TracingSerialControl.h"
#include "link/posix/PosixEventLoop.h"
#include "link/posix/PosixSerialControl.h"
#include "link/posix/PosixStepScheduler.h"
#include "settings/LanguageTexts.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace lowband {

// What lowband-cli's read, write, verify and align share: the texts (the
// caller's, which outlive the session) and the port map they were given, the serial adapter (tracing its frames on `err`
// when asked, and into a trace file), and an event loop that runs one
// exchange to its end or to Ctrl-C. Every error it tells starts with
// `errorPrefix` ("lowband-cli read: ").
class TerminalSession {
public:
    TerminalSession(std::ostream& err, std::string errorPrefix, const LanguageTexts& texts, PortMap ports,
                    ProgressStyle progress, bool traceFrames);
    // Makes a trace file's frames the file's, or says why it could not.
    ~TerminalSession();

    const LanguageTexts& texts() const { return texts_; }
    // A device path, or COM1..COM4 as the ports section maps them.
    std::string device(const std::string& portOrDevice) const { return ports_.resolve(portOrDevice); }

    // The loop every exchange of the session runs on, for work of the caller's own.
    PosixEventLoop& loop() { return loop_; }
    StepScheduler& scheduler() { return scheduler_; }
    SerialControl& port() { return tracing_; }

    // `err` with the prefix written, for an error of the caller's own.
    std::ostream& error() { return err_ << errorPrefix_; }
    // MsgComError and the cause.
    void reportOpenError(const SerialOpenError& error);

    // Every frame, with its time, also goes to the file ("-": standard error),
    // through the safe writer. False, after saying why on `err`, when the file
    // cannot be written; a write into it that fails fails the run.
    bool traceTo(const std::string& file);

    // Starts an exchange of `blockCount` blocks that reports to the listener
    // given, and runs it to its end with its progress. A port that cannot be
    // opened is reported with MsgComError and its cause. Ctrl-C runs cancel
    // (which stops the exchange and closes the port), says so and ends the
    // run. SIGTERM and SIGHUP are taken as Ctrl-C is. True only on success.
    using Start = std::function<bool(TerminalExchangeListener& listener, SerialOpenError& error)>;
    bool run(const Start& start, int blockCount, const std::function<void()>& cancel);

    // The signal that stopped the last run; 0 when none did.
    int stoppedBy() const { return stoppedBy_; }

    // Silent when asked, else drawn in place on a terminal and in lines elsewhere.
    static ProgressStyle progressStyle(bool quiet, int errorDescriptor);

private:
    std::ostream& err_;
    std::string errorPrefix_;
    const LanguageTexts& texts_;
    PortMap ports_;
    PosixEventLoop loop_;
    PosixStepScheduler scheduler_{loop_};
    ProgressStyle progress_;
    PosixSerialControl port_{loop_};
    TracingSerialControl tracing_{port_};
    std::unique_ptr<StreamTraceSink> verboseTrace_;
    std::unique_ptr<StreamTraceSink> errorTrace_;
    std::unique_ptr<FileTraceSink> fileTrace_;
    int stoppedBy_ = 0;
};

} // namespace lowband
