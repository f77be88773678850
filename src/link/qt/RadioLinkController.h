#pragma once

#include "link/RadioLinkCommands.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"

namespace lowband {

// The main window's link to the radio: the serial controls of the read and
// the write exchange, the step timers, and the commands.
class RadioLinkController {
public:
    RadioLinkController(ChannelScreen& screen, TransferProgress& progress, BusyLock& busyLock,
                        PortChoice& port, Prompts& prompts, const LanguageTexts& texts);

    void readRadio() { commands_.readRadio(); }
    void writeRadio() { commands_.writeRadio(); }
    void cancelExchange() { commands_.cancelExchange(); }

    bool running() const { return commands_.running(); }
    bool radioWasRead() const { return commands_.radioWasRead(); }

    QtSerialControl readPort;
    QtSerialControl writePort;

private:
    QtStepScheduler scheduler_;
    RadioLinkCommands commands_;
};

} // namespace lowband
