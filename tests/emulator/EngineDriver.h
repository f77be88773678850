// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulator/RadioEngine.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lowband::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Feeds bytes to the engine and returns everything it answered, in order.
inline Bytes send(RadioEngine& radio, const Bytes& bytes) {
    Bytes replies;
    for (const RadioEngine::Frame& frame : radio.receive(bytes)) {
        replies.insert(replies.end(), frame.reply.begin(), frame.reply.end());
    }
    return replies;
}

inline std::string hexText(const Bytes& bytes) {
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

inline Bytes readRequest(int block) {
    return {0x52, static_cast<std::uint8_t>(block * 8 >> 8), static_cast<std::uint8_t>(block * 8 & 0xFF),
            0x08};
}

// 57 AH AL 08 followed by the block's eight bytes: a data block from the radio, or a write frame to it.
inline Bytes blockFrame(int block, const Bytes& data) {
    return cat(
        {{0x57, static_cast<std::uint8_t>(block * 8 >> 8), static_cast<std::uint8_t>(block * 8 & 0xFF), 0x08},
         data});
}

inline Bytes blockOf(const RadioImage& image, int block) {
    const auto bytes = image.block(block);
    return Bytes(bytes.begin(), bytes.end());
}

// Program command, identify request and acknowledge: the radio is then ready for blocks.
inline void handshake(RadioEngine& radio) {
    send(radio, kProgram);
    send(radio, {0x02});
    send(radio, kAck);
}

inline const Bytes kService = {'L', 'O', 'W', 'B', 'A', 'N', 'D'};
inline const Bytes kPreamble = {0x4B, 0x13, 0x01, 0x4B, 0x17, 0x01, 0x4B, 0x13, 0x02, 0x4B, 0x17, 0x02};

inline Bytes keyFrame(std::uint8_t code, std::uint8_t phase) {
    return {0x4B, code, phase};
}

// The tool's way into test mode, frame by frame, with the answer each frame must get.
inline std::vector<std::pair<Bytes, Bytes>> entryDialogue(const RadioImage& memory, const Bytes& ident) {
    std::vector<std::pair<Bytes, Bytes>> steps = {{kProgram, kAck}, {{0x02}, ident}, {kAck, kAck}};
    std::vector<int> blocks;
    for (int block = 2; block <= 19; ++block) {
        blocks.push_back(block);
    }
    blocks.insert(blocks.end(), {126, 127});
    for (const int block : blocks) {
        steps.push_back({readRequest(block), blockFrame(block, blockOf(memory, block))});
        steps.push_back({kAck, kAck});
    }
    steps.push_back({kService, kAck});
    steps.push_back({keyFrame(0x16, 0x01), kAck});
    steps.push_back({keyFrame(0x16, 0x02), kAck});
    steps.push_back({{0x43, 0x01}, kAck});
    steps.push_back({{0x53, 0xFF, 0x53, 0xFF}, kAck});
    return steps;
}

} // namespace lowband::testing
