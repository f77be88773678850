// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/PortList.h"
#include "link/SystemRoot.h"

#include <vector>

namespace lowband {

// The serial ports present now, as sysfs lists them: each tty with a device
// behind it, described by its USB device when it is on USB, with its
// /dev/serial/by-id/ name when the system gives one; by name, ttyUSB2 before
// ttyUSB10. Built-in UARTs (ttyS* not on USB) are left out: the kernel makes
// them whether or not a UART is fitted, and nothing in sysfs tells which are.
std::vector<DetectedPort> detectedSerialPorts(const SystemRoot& root);

} // namespace lowband
