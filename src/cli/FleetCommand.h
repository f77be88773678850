// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// fleet: one channel plan into many radios, one after another on one port or
// one per port at the same time, each over its own memory, with a roster.
extern const CliCommand kFleetCommand;

} // namespace lowband
