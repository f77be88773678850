// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli align --port DEVICE --item K [--channel N] [--tone T]
//                   [--show | --value W | --step S]
// Reads the radio, enters test mode, sets test channel N of the list (default 1)
// with tone T (default OFF), chooses adjustment K (0..8) and prints its value.
// --show (the default) then leaves test mode; --value W steps one unit at a
// time to W, --step S steps S units (down when negative); both then finish the
// value into the radio, print it and leave test mode. Exit status 0 only when
// all of it succeeded.
extern const CliCommand kAlignCommand;

} // namespace lowband
