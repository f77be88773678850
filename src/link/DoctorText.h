// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/DoctorReport.h"
#include "settings/LanguageTexts.h"

#include <string>
#include <vector>

namespace lowband {

// The connection doctor's report in words, in the language in force.

std::string verdictText(const LanguageTexts& texts, Verdict verdict);
// The findings of a check, one sentence after another.
std::string findingsText(const LanguageTexts& texts, const CheckResult& check);

// A block for a terminal: the heading, then a line per check with its verdict
// and findings, and the fix of a problem on the line below.
//   /dev/ttyUSB0
//     [problem] Access: ...
//               Fix: ...
std::string checksText(const LanguageTexts& texts, const std::string& heading,
                       const std::vector<CheckResult>& checks);

// Which port has a radio, or that none has.
std::string radioSummaryText(const LanguageTexts& texts, const DoctorReport& report);

} // namespace lowband
