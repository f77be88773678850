// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

#include <string>
#include <vector>

namespace lowband {

// The lines of the test dialog's channel list, one per test-channel slot 1..17
// (block 32 + 2s) that holds a receive frequency: the slot number, then both
// frequencies as nine characters, "1  Rx:036.50000  Tx:036.50000". A free
// transmit frequency shows as FFF.FFFFF.
std::vector<std::string> testChannelLines(const RadioImage& image);

} // namespace lowband
