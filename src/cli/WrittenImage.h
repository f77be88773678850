// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "settings/LanguageTexts.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace lowband {

// A channel data file as the Write command sends it: shown on a screen and
// built back from that screen. Nothing, after saying why on err, when the file
// cannot be read, has no channel, or holds a cell the image cannot hold.
std::optional<RadioImage> loadWrittenImage(const std::string& file, const LanguageTexts& texts,
                                           const char* command, std::ostream& err);

// The same, and nothing after listing them when the channels hold what would
// make the radio misbehave (writeConcerns), unless `force`.
std::optional<RadioImage> loadCheckedImage(const std::string& file, const LanguageTexts& texts,
                                           const char* command, bool force, std::ostream& err);

} // namespace lowband
