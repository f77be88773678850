// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/FrameLog.h"

#include <cstdio>

namespace lowband {

std::string FrameLog::line(const RadioEngine::Frame& frame) {
    std::string text;
    for (const std::uint8_t b : frame.bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", b);
        text += hex;
    }
    if (text.empty()) {
        return frame.name;
    }
    text.pop_back();
    return text + "  " + frame.name;
}

void FrameLog::write(const RadioEngine::Frame& frame) {
    if (sinks_.empty()) {
        return;
    }
    const std::string text = line(frame);
    for (std::ostream* sink : sinks_) {
        // Flushed line by line: a test or a technician watches it while the radio runs.
        *sink << text << std::endl;
    }
}

} // namespace lowband
