// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lowband {

// A tone cell of the channel table split into its kind, its value and the DCS
// polarity, as CSV columns and JSON fields keep them apart: "OFF", "67.0",
// "D023N" and "D754I" are {Off}, {Ctcss, "67.0"}, {Dcs, "023"} and
// {Dcs, "754", inverted}.
struct ToneCell {
    enum class Kind { Off, Ctcss, Dcs };
    Kind kind = Kind::Off;
    std::string value;
    bool inverted = false;

    static ToneCell fromText(std::string_view text);
    std::string text() const;

    bool operator==(const ToneCell&) const = default;
};

} // namespace lowband
