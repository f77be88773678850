// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/FailureText.h"

#include "radio/Bands.h"

namespace lowband {

std::string failureText(const LanguageTexts& texts, const ExchangeFailure& failure) {
    std::string text = texts.text(failure.textKey);
    if (!failure.partialWrite()) {
        return text;
    }
    text += "\n" + texts.text(TextMessage::of("MsgPartialWrite", std::to_string(failure.blocksTaken)));
    if (!failure.backup.empty()) {
        text += "\n" + texts.text(TextMessage::of("MsgPartialWriteBackup", failure.backup));
    }
    return text;
}

std::string otherBandText(const LanguageTexts& texts, int radioBandIndex, int imageBandIndex) {
    return texts.text(TextMessage::of("MsgBandDiffers", std::string(bandAt(radioBandIndex).itemText),
                                      std::string(bandAt(imageBandIndex).itemText)));
}

} // namespace lowband
