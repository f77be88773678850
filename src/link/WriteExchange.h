// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/CloneExchange.h"
#include "radio/RadioImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lowband {

// Writes blocks 0..122 (addresses 0x000..0x3D0) of the image into the radio:
//   02 'PROGRAM' -> 06;  02 -> identification (8 bytes, first 50 or FF);  06 -> 06;
//   then for each block k: 57 AH AL 08 D0..D7 -> 06.
// Blocks 123..127 (0x3D8..0x3FF) never leave the tool. An identification that
// begins 50 and names another band (byte 5) than the image's is put to the
// listener before the first block goes out.
class WriteExchange : public CloneExchange {
public:
    // linkState() values while writing.
    enum State {
        ProgramSent = kProgramSent, // waiting for 06
        IdentifySent = 22,          // waiting for the identification
        BlockSent = 2,              // acknowledge or a write frame sent; waiting for 06
        LastBlockSent = 3,          // the frame for address 03 D0 sent; waiting for 06
    };
    static constexpr int kPollIntervalMs = 4;
    static constexpr int kProgressMaximum = RadioImage::kLastWrittenBlock;
    static constexpr const char* kProgressKey = "WriteProcess";

    WriteExchange(StepScheduler& scheduler, SerialControl& serial, ExchangeListener& listener);

    // Copies the image as it stands, opens the port (9600 8N1, RTS,
    // input emptied) and posts the start step. False, with the cause in error,
    // when the port cannot be opened.
    bool start(const std::string& device, const RadioImage& image, SerialOpenError& error);

    // Write frames sent, and those the radio acknowledged.
    int framesSent() const { return blockIndex_; }
    int blocksTaken() const { return blocksTaken_; }

private:
    // The radio's band and the image's, when both are bands and differ.
    bool otherBand(int& radioBandIndex, int& imageBandIndex) const;
    void describeFailure(ExchangeFailure& failure) const override;
    // The step of each state once answered.
    void repliedStep() override;
    // The reply tests.
    void replyReceived(const std::string& replyHex) override;

    void sendWriteFrame();

    // The blocks to send, as the image stood at the start.
    std::array<std::array<std::uint8_t, RadioImage::kBlockSize>, RadioImage::kBlockCount> blocks_{};
    int progressPosition_ = 0;
    int blocksTaken_ = 0;
    std::vector<std::uint8_t> identification_;
};

} // namespace lowband
