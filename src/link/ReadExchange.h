// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/CloneExchange.h"
#include "radio/RadioImage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lowband {

// Reads the radio's 1024 bytes, block by block:
//   02 'PROGRAM' -> 06;  02 -> identification (8 bytes, first 50);  06 -> 06;
//   then for each block k: 52 AH AL 08 -> 57 AH AL 08 D0..D7;  06 -> 06.
// The blocks go into a working copy; the image takes it only when the radio has
// acknowledged the end, so a read that fails part-way or is cancelled leaves the
// image as it was.
class ReadExchange : public CloneExchange {
public:
    // linkState() values while reading.
    enum State {
        ProgramSent = kProgramSent, // waiting for 06
        IdentifySent = 2,           // waiting for the identification
        AckSent = 3,                // waiting for 06
        RequestSent = 4,            // waiting for the data block
        LastBlockIn = 5,            // block 127 stored; its acknowledge waits for 06
        Ended = 6,                  // the radio acknowledged the end; port closed
    };
    static constexpr int kPollIntervalMs = 9;
    static constexpr int kProgressMaximum = 128;
    static constexpr const char* kProgressKey = "ReadProcess";

    ReadExchange(StepScheduler& scheduler, SerialControl& serial, RadioImage& image,
                 ExchangeListener& listener);

    // Opens the port (9600 8N1, RTS, both buffers emptied) and posts the start
    // step. False, with the cause in error, when the port cannot be opened.
    bool start(const std::string& device, SerialOpenError& error);

    // Told when the identification begins FF: a radio the write accepts and
    // the read does not. The read itself goes on as ever (to its time-out).
    std::function<void()> onIdentificationRefused;

    // Set by a successful read, never cleared.
    bool radioWasRead() const { return radioWasRead_; }
    // The 8 bytes the radio identified itself with in the last read; empty before one.
    const std::vector<std::uint8_t>& identification() const { return identification_; }

private:
    // The step of each state once answered.
    void repliedStep() override;
    // The reply tests.
    void replyReceived(const std::string& replyHex) override;

    void storeBlock(const std::string& replyHex);

    RadioImage& image_;
    RadioImage incoming_;
    std::vector<std::uint8_t> identification_;
    bool radioWasRead_ = false;
};

} // namespace lowband
