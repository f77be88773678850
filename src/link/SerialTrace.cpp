// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialTrace.h"

#include "radio/ValueEncodings.h"

#include <cstdio>

namespace lowband {

std::string formatTraceLine(const TraceLine& line, bool withTime) {
    std::string text;
    if (withTime) {
        char time[32];
        // Microseconds become milliseconds with three decimals, right-aligned in ten columns:
        // 12345 gives "    12.345 ".
        std::snprintf(time, sizeof time, "%10.3f ", static_cast<double>(line.microseconds) / 1000.0);
        text = time;
    }
    text += line.fromTool ? '>' : '<';
    if (!line.bytes.empty()) {
        text += ' ' + spacedHex(line.bytes);
    }
    return text;
}

void StreamTraceSink::traceLine(const TraceLine& line) {
    // std::endl flushes after each line, so a line reaches the stream's target without waiting for
    // the next one.
    out_ << formatTraceLine(line, withTime_) << std::endl;
}

} // namespace lowband
