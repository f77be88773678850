// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ToneCell.h"

#include "radio/ValueEncodings.h"

namespace lowband {

ToneCell ToneCell::fromText(std::string_view text) {
    if (text == kToneOff) {
        return {};
    }
    // WordToToneText writes a DCS word as "D", three digits and "N" or "I".
    if (text.size() == 5 && text.front() == 'D' && (text.back() == 'N' || text.back() == 'I')) {
        return {Kind::Dcs, std::string(text.substr(1, 3)), text.back() == 'I'};
    }
    return {Kind::Ctcss, std::string(text), false};
}

std::string ToneCell::text() const {
    switch (kind) {
    case Kind::Off:
        return std::string(kToneOff);
    case Kind::Ctcss:
        return value;
    case Kind::Dcs:
        break;
    }
    return "D" + value + (inverted ? "I" : "N");
}

} // namespace lowband
