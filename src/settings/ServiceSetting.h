// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/IniFile.h"

#include <string>

namespace lowband {

// The seven letters the radio expects after the entry's reads, unless setup.ini
// ([service] ServiceString) names others.
inline constexpr const char* kDefaultServiceString = "LOWBAND";

// The letters the radio expects after the entry's reads: key ServiceString of
// section service in setup.ini, kDefaultServiceString when it is missing or empty.
std::string serviceStringSetting(const IniFile& setup);

} // namespace lowband
