// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace lowband {

// The text without the white space at either end (space, tab, CR, LF, vertical
// tab, form feed): how every area reads a value that a person typed or a file
// holds. Always a view into `text`, even when nothing is left, so its place in
// the text can be reckoned from it.
std::string_view trimmed(std::string_view text);

} // namespace lowband
