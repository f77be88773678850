// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/PortList.h"

#include <vector>

namespace lowband {

// The serial ports present now (QSerialPortInfo), each with its
// /dev/serial/by-id/ name when the system gives one. Built-in UARTs that say
// nothing about themselves (ttyS*) are left out.
std::vector<DetectedPort> detectedSerialPorts();

} // namespace lowband
