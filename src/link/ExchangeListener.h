#pragma once

#include "settings/TextMessage.h"

#include <string>

namespace lowband {

// Why an exchange ended without success: the text key of its message box
// (section Msg) and a cause for the detail line (device, system error text).
struct ExchangeFailure {
    std::string textKey;
    TextMessage detail;
};

// How the read and write exchanges report to their owner (the main window or
// the terminal). Each call comes from the event loop; a call may show a modal
// box, and the exchange goes on when it returns.
class ExchangeListener {
public:
    virtual ~ExchangeListener() = default;

    // The progress label: the text under textKey followed directly by number;
    // the progress bar at position.
    virtual void exchangeProgress(const std::string& textKey, int number, int position) = 0;
    // A read has taken the radio's memory into the image: show it on the screen.
    virtual void imageTaken() {}
    // The exchange no longer needs the window locked: release the BusyLock and
    // hide the progress panel.
    virtual void exchangeReleased() = 0;
    // The success message (MsgoperatingSuccess); returns when it has been seen.
    virtual void exchangeSucceeded() = 0;
    // The port is closed already; show the failure. exchangeReleased follows.
    virtual void exchangeFailed(const ExchangeFailure& failure) = 0;
};

} // namespace lowband
