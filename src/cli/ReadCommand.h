// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"
#include "cli/CliCommandLine.h"
#include "cli/CliEnvironment.h"
#include "radio/RadioImage.h"

#include <iosfwd>

#include <cstdint>
#include <vector>

namespace lowband {

extern const CliCommand kReadCommand;

// The radio's memory as read, kept in the backups folder as the window keeps
// its reads, its name carrying the radio's fingerprint, unless --no-backup;
// says where, or why it could not be kept.
void keepReadBackup(const CliCommandLine& line, const CliEnvironment& environment, const RadioImage& image,
                    const std::vector<std::uint8_t>& identification, std::ostream& err);

// --no-backup of the commands that read.
inline constexpr CliOption kNoReadBackupOption{"no-backup", "", "", "keep no backup of the memory read"};

} // namespace lowband
