// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace lowband {

// The radio's alignment bytes, addresses 0x3F0..0x3FF (blocks 126 and 127):
// byte i holds address 0x3F0 + i. Read from the radio at every test-mode entry.
using AlignmentValues = std::array<std::uint8_t, 16>;

} // namespace lowband
