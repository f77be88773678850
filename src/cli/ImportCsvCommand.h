// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli import-csv IN.csv -o FILE [--base FILE] [--band B]: the
// channels of a CHIRP CSV typed into the channel table of --base (else of a
// new image), in its band or --band's; rows it skipped are listed on err.
extern const CliCommand kImportCsvCommand;

} // namespace lowband
