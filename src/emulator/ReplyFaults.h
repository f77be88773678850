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
    // No radio on the line at all: every byte the tool sends comes back (a cable that loops back),
    // or is answered by one byte of noise (a wrong cable, another device). At most one of them.
    bool echo = false;
    bool noise = false;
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

    // True when a line fault stands in for the radio: each byte goes to lineAnswer, not the radio.
    bool replacesRadio() const { return settings_.echo || settings_.noise; }
    // What comes back to one byte sent: itself, or noise, a byte that is neither it nor an acknowledge.
    std::vector<std::uint8_t> lineAnswer(std::uint8_t byte);

private:
    std::vector<std::uint8_t> garbled(const std::vector<std::uint8_t>& reply);

    FaultSettings settings_;
    std::mt19937 random_;
    int framesSeen_ = 0;
    bool stopped_ = false;
};

} // namespace lowband
