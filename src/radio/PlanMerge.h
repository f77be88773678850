// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

#include <cstddef>

namespace lowband {

// True for the addresses a channel plan sets in every radio it goes into:
// the 16 channel records (0x010..0x10F), the 16 test channels (the even
// blocks 34..64), the four setting bytes (0x3C0..0x3C3) and the band code
// (0x3D2). Every other byte belongs to the radio it was read from.
bool isPlanAddress(std::size_t address);

// What goes into a radio when `plan` is written over the memory `radio` was
// read with: the plan's addresses from the plan, every other byte the radio's
// own, so that a plan made from one radio never carries that radio's bytes
// into another.
RadioImage mergePlan(const RadioImage& plan, const RadioImage& radio);

} // namespace lowband
