#pragma once

#include "link/ExchangeListener.h"
#include "link/SerialControl.h"
#include "link/StepLoop.h"
#include "link/StepScheduler.h"
#include "radio/RadioImage.h"

#include <array>
#include <cstdint>
#include <string>

namespace lowband {

// Writes blocks 0..122 (addresses 0x000..0x3D0) of the image into the radio:
//   02 'PROGRAM' -> 06;  02 -> identification (8 bytes, first 50 or FF);  06 -> 06;
//   then for each block k: 57 AH AL 08 D0..D7 -> 06.
// Blocks 123..127 (0x3D8..0x3FF) never leave the tool.
class WriteExchange : private StepLoopClient {
public:
    // LinkState values while writing.
    enum State {
        ProgramSent = 1,   // waiting for 06
        IdentifySent = 22, // waiting for the identification
        BlockSent = 2,     // acknowledge or a write frame sent; waiting for 06
        LastBlockSent = 3, // the frame for address 03 D0 sent; waiting for 06
    };
    static constexpr int kPollIntervalMs = 4;
    static constexpr int kPollLimit = 240;
    static constexpr int kProgressMaximum = RadioImage::kLastWrittenBlock;
    static constexpr const char* kProgressKey = "WriteProcess";

    WriteExchange(StepScheduler& scheduler, SerialControl& serial, ExchangeListener& listener);

    // Copies the image as it stands (WriteImage), opens the port (9600 8N1, RTS,
    // input emptied) and posts the start step. False, with the cause in error,
    // when the port cannot be opened.
    bool start(const std::string& device, const RadioImage& image, SerialOpenError& error);
    // Ends a running write; the port is closed.
    void cancel();

    bool running() const { return running_; }
    int LinkState() const { return linkState_; }
    int BlockIndex() const { return blockIndex_; }

private:
    // WMWriteStep: the start step and the step of each state once answered.
    void startStep() override;
    void repliedStep() override;
    // MSComm1Comm: the reply tests.
    void replyReceived(const std::string& replyHex) override;
    void gaveUp() override;
    void lineFailed(const std::string& message) override;

    void sendWriteFrame();
    void fail(ExchangeFailure failure);

    SerialControl& serial_;
    ExchangeListener& listener_;
    StepLoop loop_;
    std::array<std::array<std::uint8_t, RadioImage::kBlockSize>, RadioImage::kBlockCount> WriteImage_{};
    std::string device_;
    bool running_ = false;
    int linkState_ = 0;
    int blockIndex_ = 0;
    int progressPosition_ = 0;
};

} // namespace lowband
