// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialControl.h"

#include <optional>
#include <string>

namespace lowband {

// What a serial adapter knows of a failed open: the device was not there, the
// system refused it (no access, busy, or locked by another program), or
// something else, said by the system's text.
enum class SerialOpenRefusal { NotFound, Refused, Other };

// The cause of a failed open, from the adapter's refusal and the device node
// as it is now: a missing node, a node that is no port, one the user may not
// open (naming its group), or one in use.
SerialOpenError describeSerialOpenFailure(const std::string& device, SerialOpenRefusal refusal,
                                          const std::string& systemText);

// The error of a name no serial library is given (see portDeviceProblem),
// naming the device with its control bytes escaped; nothing for a usable name.
std::optional<SerialOpenError> refusedDeviceName(const std::string& device);

} // namespace lowband
