// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli export-raw FILE -o RAW: the 1024 image bytes of a channel data
// file, without its identification record.
extern const CliCommand kExportRawCommand;

} // namespace lowband
