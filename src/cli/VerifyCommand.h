// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli verify --port DEVICE FILE
// Reads the radio and compares blocks 0..122 with the file as a write would
// send it, listing the differences by what they mean. Exit status 0 only when
// they match.
extern const CliCommand kVerifyCommand;

// lowband-cli diff A.dat B.dat
// Compares blocks 0..122 of two channel data files the same way. Exit status 0
// only when they match.
extern const CliCommand kDiffCommand;

} // namespace lowband
