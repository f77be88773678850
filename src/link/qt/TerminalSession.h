#pragma once

#include "link/ExchangeListener.h"
#include "link/PortMap.h"
#include "link/SerialControl.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"
#include "settings/LanguageTexts.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace lowband {

// What lowband-cli's read, write and align share: the texts and the port map
// they were given, the serial adapter, and an event loop that runs one
// exchange to its end.
class TerminalSession {
public:
    TerminalSession(std::ostream& out, std::ostream& err, LanguageTexts texts, PortMap ports);

    const LanguageTexts& texts() const { return texts_; }
    // A device path, or COM1..COM4 as the ports section maps them.
    std::string device(const std::string& portOrDevice) const { return ports_.resolve(portOrDevice); }

    StepScheduler& scheduler() { return scheduler_; }
    SerialControl& port() { return port_; }

    // Starts an exchange that reports to the listener given, and runs it to its
    // end with a progress line. A port that cannot be opened is reported with
    // MsgComError and its cause. True only on success.
    using Start = std::function<bool(ExchangeListener& listener, SerialOpenError& error)>;
    bool run(const Start& start, int progressMaximum);

private:
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<QCoreApplication> app_; // only when the caller has none
    LanguageTexts texts_;
    PortMap ports_;
    QtStepScheduler scheduler_;
    QtSerialControl port_;
};

} // namespace lowband
