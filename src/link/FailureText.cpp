// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/FailureText.h"

#include "radio/Bands.h"
#include "settings/FilledText.h"

namespace lowband {

std::string failureText(const LanguageTexts& texts, const ExchangeFailure& failure) {
    std::string text = texts.text(failure.textKey);
    if (!failure.partialWrite()) {
        return text;
    }
    // A frame went out but none was acknowledged: the radio still holds its old memory.
    text += "\n" + (failure.blocksTaken == 0
                        ? texts.text("MsgWriteNoBlock")
                        : fillText(texts.text("MsgPartialWrite"), {std::to_string(failure.blocksTaken)}));
    if (!failure.backup.empty()) {
        text += "\n" + fillText(texts.text("MsgPartialWriteBackup"), {failure.backup});
    }
    return text;
}

std::string otherBandText(const LanguageTexts& texts, int radioBandIndex, int imageBandIndex) {
    return fillText(texts.text("MsgBandDiffers"),
                    {bandAt(radioBandIndex).itemText, bandAt(imageBandIndex).itemText});
}

} // namespace lowband
