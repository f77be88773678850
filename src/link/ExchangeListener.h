// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lowband {

// Why an exchange ended without success: the text key of its message box
// (section Msg) and a cause for the detail line (device, system error text).
struct ExchangeFailure {
    std::string textKey;
    TextMessage detail;
    // A write that stopped after its first data block went out: the blocks
    // the radio acknowledged (0..122), and the backup taken before it, if any.
    int blocksTaken = -1;
    std::string backup{};
    std::string port{}; // the device the write went to
    bool partialWrite() const { return blocksTaken >= 0; }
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
    // The identification of a write names another band (item indexes 0..5)
    // than the image's. True writes all the same; false ends the exchange
    // before the first block, with exchangeStopped.
    virtual bool acceptOtherBand(int radioBandIndex, int imageBandIndex) = 0;
    // A write has the radio's identification and sends its first block next.
    // False stops it there, with exchangeStopped.
    virtual bool blocksStarting(const std::vector<std::uint8_t>& /*identification*/) { return true; }
    // Stopped on the user's word before anything was changed; the port is
    // closed. exchangeReleased follows.
    virtual void exchangeStopped() {}
};

} // namespace lowband
