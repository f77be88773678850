#include "radio/FrequencyCellRules.h"

#include "radio/ValueEncodings.h"

namespace lowband {

std::string CheckFrequencyCell(std::string_view text, bool inBand, std::string_view replacement) {
    if (inBand) {
        return SnapToChannelStep(text);
    }
    const double mhz = ReadFrequencyNumber(text);
    return SnapToChannelStep(mhz > 100 || mhz < 10 ? replacement : text);
}

bool IsFiveDecimalFrequency(std::string_view text) {
    try {
        FrequencyToBcd(text);
        return true;
    } catch (const EncodingError&) {
        return false;
    }
}

} // namespace lowband
