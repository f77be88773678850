// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SplashRow.h"

namespace lowband {

SplashRow::SplashRow(std::string startRow) : startRow_(std::move(startRow)) {}

std::optional<std::string> SplashRow::tick() {
    ++ticks_;
    const auto length = static_cast<int>(startRow_.size());
    if (ticks_ > length) {
        return std::nullopt;
    }
    prefix_ += '>';
    // The row from its ticks-th character (counting from 1), at most length - 1 of them.
    return prefix_ +
           startRow_.substr(static_cast<std::size_t>(ticks_ - 1), static_cast<std::size_t>(length - 1));
}

} // namespace lowband
