// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkFrames.h"

#include "radio/RadioImage.h"

namespace lowband {

namespace {

// Turns a block number into the four-byte header that reads and writes share: command letter, byte
// address high byte first, block size. Block 100 of 8 bytes starts at 800, sent as 03 20.
std::vector<std::uint8_t> blockFrame(std::uint8_t command, int block) {
    const int address = block * static_cast<int>(RadioImage::kBlockSize);
    return {command, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
            static_cast<std::uint8_t>(RadioImage::kBlockSize)};
}

} // namespace

std::vector<std::uint8_t> readRequest(int block) {
    return blockFrame('R', block);
}

std::vector<std::uint8_t> writeHeader(int block) {
    return blockFrame('W', block);
}

} // namespace lowband
