// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SafeFileReader.h"

#include <filesystem>
#include <string>

namespace lowband {

// The whole text of a CSV or JSON channel list. Throws DataFileError naming
// the file when it cannot be read or is larger than any channel list.
// Read through the safe reader: a regular file only, its size checked first.
std::string readChannelListText(const std::filesystem::path& path);
std::string readChannelListText(SafeFileReader& reader);

} // namespace lowband
