// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli doctor [--port DEVICE]
// Tells why the radio does not answer: the device, its access, other programs
// holding it, adapters with no port, ModemManager, brltty and the line up to
// the radio's identification, each with a verdict and the fix of a problem.
// Without --port, the port chosen in setup.ini and every serial port on USB.
// Exit status 0 only when a radio answered on a port checked.
extern const CliCommand kDoctorCommand;

} // namespace lowband
