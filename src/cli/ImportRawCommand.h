// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli import-raw RAW -o FILE: a raw 1024-byte memory dump becomes a
// channel data file (the bytes as they are, then the identification record).
extern const CliCommand kImportRawCommand;

} // namespace lowband
