// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ServiceSetting.h"

namespace lowband {

std::string serviceStringSetting(const IniFile& setup) {
    // A missing key also comes back as an empty string, so one test below covers both cases.
    std::string value = setup.readString("service", "ServiceString", "");
    return value.empty() ? std::string(kDefaultServiceString) : value;
}

} // namespace lowband
