// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/ReplyFaults.h"

#include <algorithm>

namespace lowband {

// Turns the engine's answers into what goes out on the line, with the configured faults applied.
// Frames must pass through apply once each and in order, because its frame count and stopped state
// carry over between calls. The random bytes of garbled and lineAnswer come from one seeded
// generator, so the order of calls also decides their values.
ReplyFaults::ReplyFaults(const FaultSettings& settings) : settings_(settings), random_(settings.seed) {}

ReplyFaults::Outcome ReplyFaults::apply(const RadioEngine::Frame& frame) {
    using Kind = RadioEngine::FrameKind;
    // Ignored frames return before the count, so they do not shift the numbering wrongByteAtFrame
    // relies on.
    if (frame.kind == Kind::Ignored) {
        return {};
    }
    ++framesSeen_;
    if (settings_.silent || stopped_) {
        return {};
    }
    Outcome outcome{frame.reply, false};
    const bool blockFrame =
        frame.kind == Kind::ReadRequest || frame.kind == Kind::WriteFrame || frame.kind == Kind::Leave;
    // The reply is already copied, so this frame is still answered; silence starts with the next.
    if (blockFrame && settings_.stopAfterBlock == frame.block) {
        stopped_ = true;
    }
    if (blockFrame && settings_.hangupAfterBlock == frame.block) {
        outcome.hangUpAfter = true;
    }
    if (settings_.garbage) {
        outcome.reply = garbled(outcome.reply);
    }
    if (settings_.wrongByteAtFrame == framesSeen_ && !outcome.reply.empty()) {
        // Offset 9 in a 4-byte reply gives index 3.
        const std::size_t at = std::min(settings_.wrongByteOffset, outcome.reply.size() - 1);
        outcome.reply[at] ^= 0xFF;
    }
    return outcome;
}

std::vector<std::uint8_t> ReplyFaults::lineAnswer(std::uint8_t byte) {
    if (settings_.echo) {
        return {byte};
    }
    constexpr std::uint8_t kAck = 0x06;
    std::uniform_int_distribution<int> random(0, 255);
    std::uint8_t noise = byte;
    while (noise == byte || noise == kAck) {
        noise = static_cast<std::uint8_t>(random(random_));
    }
    return {noise};
}

std::vector<std::uint8_t> ReplyFaults::garbled(const std::vector<std::uint8_t>& reply) {
    // Two empty vectors are equal, so the loop below would never end.
    if (reply.empty()) {
        return reply;
    }
    // Never the right answer by chance: that would hide the fault.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(reply.size());
    do {
        std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(byte(random_)); });
    } while (bytes == reply);
    return bytes;
}

} // namespace lowband
