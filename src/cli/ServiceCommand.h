// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli service list [--radio FINGERPRINT]
// lowband-cli service show SESSION [--json]
// lowband-cli service print SESSION --pdf OUT.pdf
// The service records that test mode keeps, by radio, one as a report or a PDF.
extern const CliCommand kServiceCommand;

} // namespace lowband
