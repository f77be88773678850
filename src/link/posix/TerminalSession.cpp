// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix/TerminalSession.h"

#include "link/FailureText.h"
#include "link/TerminalExchangeListener.h"
#include "link/posix/InterruptWatch.h"
#include "settings/FileError.h"

#include <unistd.h>

namespace lowband {

// Runs one serial exchange at a time on a private event loop and turns its outcome into a bool and
// error lines on the caller's stream. Frames pass through a tracing wrapper around the port, to
// which the constructor and traceTo() attach sinks that the session owns. run() hands a listener
// to the caller's start function, then drives the loop until the listener reports the end.
TerminalSession::TerminalSession(std::ostream& err, std::string errorPrefix, const LanguageTexts& texts,
                                 PortMap ports, ProgressStyle progress, bool traceFrames)
    : err_(err), errorPrefix_(std::move(errorPrefix)), texts_(texts), ports_(std::move(ports)),
      progress_(progress) {
    if (traceFrames) {
        verboseTrace_ = std::make_unique<StreamTraceSink>(err_, false);
        tracing_.addSink(*verboseTrace_);
    }
}

TerminalSession::~TerminalSession() {
    // A failure already recorded is not told again here; run() checks for it after its loop.
    if (fileTrace_ && !fileTrace_->failure() && !fileTrace_->finish()) {
        error() << "the trace was not written whole: " << *fileTrace_->failure() << std::endl;
    }
}

bool TerminalSession::traceTo(const std::string& file) {
    if (file == "-") {
        errorTrace_ = std::make_unique<StreamTraceSink>(err_, true);
        tracing_.addSink(*errorTrace_);
        return true;
    }
    try {
        // Opened without waiting: a FIFO nobody reads is refused at once.
        fileTrace_ = std::make_unique<FileTraceSink>(SafeFileWriter(file));
    } catch (const FileError& failure) {
        error() << "the trace file cannot be written: " << failure.what() << std::endl;
        // The throw came before the assignment, so fileTrace_ stays null and later checks skip it.
        return false;
    }
    tracing_.addSink(*fileTrace_);
    return true;
}

void TerminalSession::reportOpenError(const SerialOpenError& error) {
    // The parameter hides the method error(), hence this->.
    this->error() << texts_.text("MsgComError") << " (" << texts_.text(error.cause()) << ") "
                  << doctorPointer(texts_, {"MsgComError", error.cause()}) << std::endl;
}

ProgressStyle TerminalSession::progressStyle(bool quiet, int errorDescriptor) {
    if (quiet) {
        return ProgressStyle::Silent;
    }
    // With descriptor 2 redirected to a file, isatty gives 0 and so Lines.
    return ::isatty(errorDescriptor) ? ProgressStyle::InPlace : ProgressStyle::Lines;
}

bool TerminalSession::run(const Start& start, int blockCount, const std::function<void()>& cancel) {
    TerminalExchangeListener listener(texts_, err_, progress_, blockCount);
    listener.errorPrefix = errorPrefix_;
    listener.onEnded = [this] { loop_.quit(); };
    // Declared after listener, which its handler captures by reference, so it is destroyed first.
    const InterruptWatch interrupt(loop_, [&](int signal) {
        stoppedBy_ = signal;
        cancel();
        listener.reportCancelled();
    });
    SerialOpenError error;
    if (!start(listener, error)) {
        reportOpenError(error);
        return false;
    }
    // An exchange may end inside start(); loop_.run() clears the quit flag on entry, so that
    // earlier quit() would be lost.
    if (!listener.ended()) {
        loop_.run();
    }
    // An incomplete trace fails the run even when the exchange succeeded.
    if (fileTrace_ && fileTrace_->failure()) {
        this->error() << "the trace was not written whole: " << *fileTrace_->failure() << std::endl;
        return false;
    }
    return listener.succeeded();
}

} // namespace lowband
