// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace lowband {

// The splash window's progress row: each tick puts one more ">" in front of
// what is left of the starting row of "=", and the tick after the row's length
// ends the splash (tick 42 for the 41 characters of the row).
class SplashRow {
public:
    static constexpr int kStartLength = 41;

    explicit SplashRow(std::string startRow = std::string(kStartLength, '='));

    // The text for the next tick, or none when the splash is to close.
    std::optional<std::string> tick();
    int ticks() const { return ticks_; }

private:
    std::string startRow_;
    std::string prefix_;
    int ticks_ = 0;
};

} // namespace lowband
