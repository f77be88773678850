#pragma once

#include "app/IniFile.h"

#include <string>

namespace lowband {

// The letters the radio expects after the entry's reads: key ServiceString of
// section service in setup.ini, kDefaultServiceString when it is missing or empty.
std::string ServiceStringSetting(const IniFile& setup);

} // namespace lowband
