// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/RadioEngine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace lowband {

// Ways the emulated radio misbehaves, for testing the tool's failure handling.
struct FaultSettings {
    bool silent = false;                 // never answer
    std::optional<int> stopAfterBlock;   // answer the frame for this block, then nothing more
    bool garbage = false;                // every answer replaced by random bytes of its length
    std::optional<int> wrongByteAtFrame; // the answer to this frame (1 = the first frame) has one byte wrong
    std::size_t wrongByteOffset = 0;     // which byte of that answer (the last one if the answer is shorter)
    std::optional<int> hangupAfterBlock; // once the answer to this block's frame is out, hang up
    std::uint32_t seed = 0;              // for the random bytes
};

// Turns the radio's answer to each frame into what it actually sends.
class ReplyFaults {
public:
    struct Outcome {
        std::vector<std::uint8_t> reply;
        bool hangUpAfter = false; // close the line once this reply has been sent
    };

    explicit ReplyFaults(const FaultSettings& settings);

    Outcome apply(const RadioEngine::Frame& frame);

private:
    std::vector<std::uint8_t> garbled(const std::vector<std::uint8_t>& reply);

    FaultSettings settings_;
    std::mt19937 random_;
    int framesSeen_ = 0;
    bool stopped_ = false;
};

} // namespace lowband
