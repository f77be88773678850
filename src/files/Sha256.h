// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lowband {

// The SHA-256 digest of the bytes as 64 lowercase hexadecimal digits, as
// sha256sum prints it: a roster names the exact plan file every radio got.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

} // namespace lowband
