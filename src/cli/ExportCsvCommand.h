// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli export-csv FILE -o OUT.csv: the programmed channels in CHIRP's
// CSV layout; channels with no CSV form are listed on err.
extern const CliCommand kExportCsvCommand;

} // namespace lowband
