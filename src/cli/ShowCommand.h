// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace lowband {

// lowband-cli show FILE [--json] [--language NAME]: what the main window shows
// after opening the file: the band, the 16 channel rows and the six settings,
// the settings' items in the texts of the language.
extern const CliCommand kShowCommand;

} // namespace lowband
