// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/FrequencyCellRules.h"

#include "radio/ValueEncodings.h"

namespace lowband {

// Settles a frequency text being left and tests its finished form by trial conversion. Outside the
// band, 5 and 150 give way to the replacement, while 50 is kept and snapped.
std::string checkFrequencyCell(std::string_view text, bool inBand, std::string_view replacement) {
    if (inBand) {
        return snapToChannelStep(text);
    }
    const double mhz = readFrequencyNumber(text);
    return snapToChannelStep(mhz > 100 || mhz < 10 ? replacement : text);
}

bool isFiveDecimalFrequency(std::string_view text) {
    try {
        frequencyToBcd(text);
        return true;
    } catch (const EncodingError&) {
        return false;
    }
}

} // namespace lowband
