// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

namespace lowband {

// The memory of a radio fresh from the factory, band M1, with a few channels
// programmed: what the emulator holds when it is given no image.
RadioImage defaultRadioMemory();

} // namespace lowband
