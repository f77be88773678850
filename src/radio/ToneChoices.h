// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lowband {

inline constexpr int kToneChoiceCount = 206;

// The items of the tone cell editor in order: "OFF", 39 CTCSS tones
// ("67.0".."250.3"), 83 DCS codes normal ("D023N".."D754N"), the same 83
// inverted ("D023I".."D754I").
std::span<const std::string> toneChoices();

// Position of a text in toneChoices(), or none.
std::optional<int> toneChoiceIndex(std::string_view text);

inline bool isToneChoice(std::string_view text) {
    return toneChoiceIndex(text).has_value();
}

} // namespace lowband
