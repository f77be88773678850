#include "link/qt/TerminalSession.h"

#include "link/TerminalExchangeListener.h"

#include <QEventLoop>

#include <unistd.h>

namespace lowband {

namespace {

int argcForApp = 1;
char programName[] = "lowband-cli";
char* argvForApp[] = {programName, nullptr};

} // namespace

TerminalSession::TerminalSession(std::ostream& err, LanguageTexts texts, PortMap ports,
                                 ProgressStyle progress, bool traceFrames)
    : err_(err), texts_(std::move(texts)), ports_(std::move(ports)), progress_(progress) {
    if (!QCoreApplication::instance()) {
        app_ = std::make_unique<QCoreApplication>(argcForApp, argvForApp);
    }
    if (traceFrames) {
        tracing_ = std::make_unique<TracingSerialControl>(port_, err_);
    }
}

ProgressStyle TerminalSession::progressStyle(bool quiet, int errorDescriptor) {
    if (quiet) {
        return ProgressStyle::Silent;
    }
    return ::isatty(errorDescriptor) ? ProgressStyle::InPlace : ProgressStyle::Lines;
}

bool TerminalSession::run(const Start& start, int blockCount) {
    QEventLoop loop;
    TerminalExchangeListener listener(texts_, err_, progress_, blockCount);
    listener.onEnded = [&loop] { loop.quit(); };
    SerialOpenError error;
    if (!start(listener, error)) {
        err_ << texts_.text("MsgComError") << " (" << texts_.text(error.cause()) << ')' << std::endl;
        return false;
    }
    if (!listener.ended()) {
        loop.exec();
    }
    return listener.succeeded();
}

} // namespace lowband
