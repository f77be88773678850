#pragma once

#include "link/RadioLinkCommands.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"

#include <filesystem>

namespace lowband {

// The main window's link to the radio: the serial controls of the read and
// the write exchange (mscomm, mscomm1), the step timers, and the commands.
class RadioLinkController {
public:
    // The Port menu's devices come from the ports section of settingsFile; a
    // file that cannot be read leaves the usual devices (initlanguage has
    // already said what is wrong with it).
    RadioLinkController(LinkWindow& window, RadioImage& image, Prompts& prompts, const LanguageTexts& texts,
                        const std::filesystem::path& settingsFile);

    void N11Click() { commands_.N11Click(); }
    void N12Click() { commands_.N12Click(); }
    void Button1Click() { commands_.Button1Click(); }

    bool running() const { return commands_.running(); }
    bool RadioWasRead() const { return commands_.RadioWasRead(); }
    const PortMap& ports() const { return commands_.ports(); }

    QtSerialControl mscomm;  // reading
    QtSerialControl mscomm1; // writing

private:
    QtStepScheduler scheduler_;
    RadioLinkCommands commands_;
};

} // namespace lowband
