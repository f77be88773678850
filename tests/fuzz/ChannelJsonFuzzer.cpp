// SPDX-License-Identifier: GPL-3.0-or-later
// The channel document read and stored from arbitrary text, as import-json
// does: a document is taken or its problems listed, and a document taken
// stores into an image whose own document stores the same bytes again.
#include "cli/ChannelJsonText.h"
#include "files/ChannelJson.h"
#include "files/FreshImage.h"
#include "radio/Bands.h"
#include "settings/LanguageTexts.h"

#include <cstdlib>
#include <string>

namespace {

// The image import-json writes for a document, with no base given.
lowband::ChannelJsonImport stored(const lowband::ChannelJson& json) {
    const int band = json.bandCode ? lowband::bandIndexFromCode(*json.bandCode).value_or(0) : 0;
    return lowband::imageFromChannelJson(json, lowband::freshImage(band));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lowband::ChannelJsonRead read =
        lowband::readChannelJsonText(std::string(reinterpret_cast<const char*>(data), size));
    if (!read.problems.empty()) {
        return 0;
    }
    const lowband::ChannelJsonImport first = stored(read.json);
    if (!first.problems.empty()) {
        return 0;
    }
    const std::string shown =
        lowband::channelJsonText(lowband::channelJsonFromImage(first.image), lowband::LanguageTexts());
    const lowband::ChannelJsonRead again = lowband::readChannelJsonText(shown);
    if (!again.problems.empty()) {
        std::abort(); // the tool's own document is always taken
    }
    const lowband::ChannelJsonImport second = stored(again.json);
    if (!second.problems.empty() || !(second.image == first.image)) {
        std::abort();
    }
    return 0;
}
