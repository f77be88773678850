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
    text += "\n" + fillText(texts.text("MsgPartialWrite"), {std::to_string(failure.blocksTaken)});
    if (!failure.backup.empty()) {
        text += "\n" + fillText(texts.text("MsgPartialWriteBackup"), {failure.backup});
    }
    return text;
}

std::string doctorPointer(const LanguageTexts& texts, const ExchangeFailure& failure) {
    const bool noReply = failure.textKey == "connError" && failure.detail.key() == "NoReply";
    return noReply || failure.textKey == "MsgComError" ? texts.text("DoctorCanTell") : std::string();
}

std::string failureDetailText(const LanguageTexts& texts, const ExchangeFailure& failure) {
    const std::string cause = texts.text(failure.detail);
    const std::string pointer = doctorPointer(texts, failure);
    return cause.empty() || pointer.empty() ? cause + pointer : cause + "\n" + pointer;
}

std::string otherBandText(const LanguageTexts& texts, int radioBandIndex, int imageBandIndex) {
    return fillText(texts.text("MsgBandDiffers"),
                    {bandAt(radioBandIndex).itemText, bandAt(imageBandIndex).itemText});
}

} // namespace lowband
