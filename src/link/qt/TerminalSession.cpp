// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt/TerminalSession.h"

#include "link/FailureText.h"
#include "link/TerminalExchangeListener.h"
#include "link/qt/InterruptWatch.h"

#include <QEventLoop>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace lowband {

namespace {

// Gives a terminal program the event loop that a serial exchange needs, and runs one exchange in
// it until the listener reports the end. Frames can be traced to err_ or to a file on the way.
// These arguments have static storage because QCoreApplication keeps referring to them for as long
// as it exists.
int argcForApp = 1;
char programName[] = "lowband-cli";
char* argvForApp[] = {programName, nullptr};

} // namespace

TerminalSession::TerminalSession(std::ostream& err, LanguageTexts texts, PortMap ports,
                                 ProgressStyle progress, bool traceFrames)
    : err_(err), texts_(std::move(texts)), ports_(std::move(ports)), progress_(progress) {
    // Qt allows one application object per process, so a caller's own is used when there is one.
    if (!QCoreApplication::instance()) {
        app_ = std::make_unique<QCoreApplication>(argcForApp, argvForApp);
    }
    if (traceFrames) {
        verboseTrace_ = std::make_unique<StreamTraceSink>(err_, false);
        tracing_.addSink(*verboseTrace_);
    }
}

bool TerminalSession::traceTo(const std::string& file) {
    if (file == "-") {
        fileTrace_ = std::make_unique<StreamTraceSink>(err_, true);
    } else {
        traceFile_.open(file, std::ios::out | std::ios::trunc);
        if (!traceFile_) {
            err_ << "lowband-cli: " << file << ": the trace file cannot be written (" << std::strerror(errno)
                 << ')' << std::endl;
            return false;
        }
        fileTrace_ = std::make_unique<StreamTraceSink>(traceFile_, true);
    }
    tracing_.addSink(*fileTrace_);
    return true;
}

ProgressStyle TerminalSession::progressStyle(bool quiet, int errorDescriptor) {
    if (quiet) {
        return ProgressStyle::Silent;
    }
    // A pipe or a file is not a terminal and gets separate lines.
    return ::isatty(errorDescriptor) ? ProgressStyle::InPlace : ProgressStyle::Lines;
}

bool TerminalSession::run(const Start& start, int blockCount, const std::function<void()>& cancel) {
    QEventLoop loop;
    TerminalExchangeListener listener(texts_, err_, progress_, blockCount);
    listener.onEnded = [&loop] { loop.quit(); };
    // Declared after loop and listener, so it is destroyed first and its callback cannot reach a
    // listener that is gone.
    const InterruptWatch interrupt([&] {
        cancel();
        listener.reportCancelled();
    });
    SerialOpenError error;
    if (!start(listener, error)) {
        err_ << texts_.text("MsgComError") << " (" << texts_.text(error.cause()) << ") "
             << doctorPointer(texts_, {"MsgComError", error.cause()}) << std::endl;
        return false;
    }
    // The exchange may already end inside start. A quit() before exec() has no effect, so entering
    // the loop then would wait for an end that has passed.
    if (!listener.ended()) {
        loop.exec();
    }
    return listener.succeeded();
}

} // namespace lowband
