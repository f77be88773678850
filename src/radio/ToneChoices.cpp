// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ToneChoices.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lowband {
namespace {

// Builds the list of tone texts once and answers lookups by position in it. makeToneChoices joins
// "OFF", these tones and the DCS codes in both polarities; toneChoices keeps the result, and
// toneChoiceIndex searches it. The order of the two tables fixes the indices: 0 is "OFF", 1 to 39
// are these tones, 40 to 122 the normal codes and 123 to 205 the inverted ones.
constexpr std::array<std::string_view, 39> kCtcssTones = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9",
    "186.2", "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};

constexpr std::array<std::string_view, 83> kDcsCodes = {
    "023", "025", "026", "031", "032", "043", "047", "051", "054", "065", "071", "072", "073", "074",
    "114", "115", "116", "125", "131", "132", "134", "143", "152", "155", "156", "162", "165", "172",
    "174", "205", "223", "226", "243", "244", "245", "251", "261", "263", "265", "271", "306", "311",
    "315", "331", "343", "346", "351", "364", "365", "371", "411", "412", "413", "423", "431", "432",
    "445", "464", "465", "466", "503", "506", "516", "532", "546", "565", "606", "612", "624", "627",
    "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

std::vector<std::string> makeToneChoices() {
    std::vector<std::string> choices{"OFF"};
    choices.insert(choices.end(), kCtcssTones.begin(), kCtcssTones.end());
    // Polarity is the outer loop, so a code's two forms lie 83 places apart: "D023N" is 40 and
    // "D023I" is 123.
    for (const char* polarity : {"N", "I"}) {
        for (const std::string_view code : kDcsCodes) {
            choices.push_back("D" + std::string(code) + polarity);
        }
    }
    return choices;
}

} // namespace

std::span<const std::string> toneChoices() {
    // Built on the first call and not changed afterwards, so spans handed out earlier stay valid.
    static const std::vector<std::string> choices = makeToneChoices();
    return choices;
}

std::optional<int> toneChoiceIndex(std::string_view text) {
    const auto choices = toneChoices();
    // Only an exact match counts; "67" or "d023n" finds nothing.
    const auto found = std::find(choices.begin(), choices.end(), text);
    if (found == choices.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - choices.begin());
}

} // namespace lowband
