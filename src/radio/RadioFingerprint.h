// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

#include <cstdint>
#include <span>
#include <string>

namespace lowband {

// A short name for one physical radio, from the bytes that belong to it alone:
// the identification it sends at every entry and its alignment bytes
// (0x3F0..0x3FF), which no write touches. Two groups of four capital
// hexadecimal digits, "7F3A-91C2". Equal bytes give the same name on every
// machine and in every version, since backups and service records keep it.
std::string radioFingerprint(std::span<const std::uint8_t> identification,
                             std::span<const std::uint8_t, 16> alignment);
// The same for a radio read whole: its alignment bytes from the memory read.
std::string radioFingerprint(std::span<const std::uint8_t> identification, const RadioImage& memory);

} // namespace lowband
