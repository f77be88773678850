// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/DoctorReport.h"
#include "link/SerialDeviceFacts.h"
#include "link/SystemRoot.h"

#include <vector>

namespace lowband {

// The checks of the connection doctor that only look at the system, never at
// the line. Each reads through the root and says what it found.

// Is it there, and what is it: a serial port on a USB adapter (maker, ids,
// driver, stable name), a pseudo-terminal, or something that is no port.
CheckResult deviceCheck(const DeviceFacts& facts);
// Owner, group and mode, and whether this process may open it; a user listed
// in the group whose login does not have it yet.
CheckResult accessCheck(const SystemRoot& root, const DeviceFacts& facts);
// Other processes that have the device open (from /proc/*/fd). `held` tells
// the line check to keep off.
CheckResult holdersCheck(const SystemRoot& root, const DeviceFacts& facts, bool& held);

// What concerns every port: adapters on USB with no serial port bound,
// ModemManager running, brltty's rule claiming an adapter.
std::vector<CheckResult> systemChecks(const SystemRoot& root);

} // namespace lowband
