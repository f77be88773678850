// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lowband {

// Frames every exchange with the radio uses.

// 0x02 and the ASCII letters of PROGRAM: opens every exchange. Its first byte
// alone is the identify request.
inline constexpr std::array<std::uint8_t, 8> ProgramCommand{0x02, 'P', 'R', 'O', 'G', 'R', 'A', 'M'};
inline constexpr std::uint8_t IdentifyRequest = ProgramCommand[0];
inline constexpr std::uint8_t AckByte = 0x06;

// 52 AH AL 08 ('R'): asks for the 8 bytes of a block; AH AL = block * 8, high byte first.
std::vector<std::uint8_t> readRequest(int block);
// 57 AH AL 08 ('W'): the header of a write frame, followed by the block's 8 bytes.
std::vector<std::uint8_t> writeHeader(int block);

} // namespace lowband
