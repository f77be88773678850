#include "link/qt/TerminalSession.h"

#include "link/TerminalExchangeListener.h"

#include <QEventLoop>

namespace lowband {

namespace {

int argcForApp = 1;
char programName[] = "lowband-cli";
char* argvForApp[] = {programName, nullptr};

} // namespace

TerminalSession::TerminalSession(std::ostream& out, std::ostream& err, LanguageTexts texts, PortMap ports)
    : out_(out), err_(err), texts_(std::move(texts)), ports_(std::move(ports)) {
    if (!QCoreApplication::instance()) {
        app_ = std::make_unique<QCoreApplication>(argcForApp, argvForApp);
    }
}

bool TerminalSession::run(const Start& start, int progressMaximum) {
    QEventLoop loop;
    TerminalExchangeListener listener(texts_, out_, err_, progressMaximum);
    listener.onEnded = [&loop] { loop.quit(); };
    SerialOpenError error;
    if (!start(listener, error)) {
        err_ << texts_.text("MsgComError") << " (" << (error.detail.empty() ? error.device : error.detail)
             << ')' << std::endl;
        return false;
    }
    if (!listener.ended()) {
        loop.exec();
    }
    return listener.succeeded();
}

} // namespace lowband
