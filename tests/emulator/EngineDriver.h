#pragma once

#include "emulator/RadioEngine.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace lowband::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Feeds bytes to the engine and returns everything it answered, in order.
inline Bytes Send(RadioEngine& radio, const Bytes& bytes) {
    Bytes replies;
    for (const RadioEngine::Frame& frame : radio.receive(bytes)) {
        replies.insert(replies.end(), frame.reply.begin(), frame.reply.end());
    }
    return replies;
}

inline std::string Hex(const Bytes& bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", b);
        text += pair;
    }
    return text;
}

inline const Bytes kProgram = {0x02, 'P', 'R', 'O', 'G', 'R', 'A', 'M'};
inline const Bytes kAck = {0x06};

inline Bytes ReadRequest(int block) {
    return {0x52, static_cast<std::uint8_t>(block * 8 >> 8), static_cast<std::uint8_t>(block * 8 & 0xFF),
            0x08};
}

// 57 AH AL 08 followed by the block's eight bytes: a data block from the radio, or a write frame to it.
inline Bytes BlockFrame(int block, const Bytes& data) {
    return Cat(
        {{0x57, static_cast<std::uint8_t>(block * 8 >> 8), static_cast<std::uint8_t>(block * 8 & 0xFF), 0x08},
         data});
}

inline Bytes BlockOf(const RadioImage& image, int block) {
    const auto bytes = image.block(block);
    return Bytes(bytes.begin(), bytes.end());
}

// Program command, identify request and acknowledge: the radio is then ready for blocks.
inline void Handshake(RadioEngine& radio) {
    Send(radio, kProgram);
    Send(radio, {0x02});
    Send(radio, kAck);
}

} // namespace lowband::testing
