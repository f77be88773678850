// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli import-json IN.json -o FILE [--base FILE]: a channel document
// as show --json writes it stored into --base (else a new image); a document
// with any value it cannot store is refused whole.
extern const CliCommand kImportJsonCommand;

} // namespace lowband
