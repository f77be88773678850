// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/ChannelJson.h"

#include <string>
#include <vector>

namespace lowband {

class LanguageTexts;

// The channel JSON document as text: what `show --json` prints and
// `import-json` reads (docs/channel-json.md describes it). Item texts and the
// names of the alignment values are in the language of `texts`.
std::string channelJsonText(const ChannelJson& json, const LanguageTexts& texts);

struct ChannelJsonRead {
    ChannelJson json;
    std::vector<std::string> problems; // one per member of the wrong kind; empty when the text was taken
};

// Reads a document; members it does not know are ignored, members it leaves
// out stay empty in the result.
ChannelJsonRead readChannelJsonText(const std::string& text);

} // namespace lowband
