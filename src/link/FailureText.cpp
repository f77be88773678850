// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/FailureText.h"

#include "radio/Bands.h"

namespace lowband {

// A word a shell takes as it is: quoted when it holds anything but plain name characters.
std::string shellWord(const std::string& word) {
    // An empty word counts as not plain: unquoted it would vanish from the command line, while ''
    // keeps its place as an argument.
    const bool plain =
        !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                "0123456789/._-+:=,@%") == std::string::npos;
    if (plain) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped
        // quote added and the quoting opened again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string failureText(const LanguageTexts& texts, const ExchangeFailure& failure) {
    std::string text = texts.text(failure.textKey);
    if (!failure.partialWrite()) {
        return text;
    }
    // A frame went out but none was acknowledged: the radio still holds its old memory.
    text += "\n" + (failure.blocksTaken == 0
                        ? texts.text("MsgWriteNoBlock")
                        : texts.text(TextMessage::of("MsgPartialWrite", std::to_string(failure.blocksTaken))));
    if (!failure.backup.empty()) {
        // Both words pass through shellWord, so a path with a space stays one argument; without a
        // known port the word DEVICE takes its place.
        text += "\n" + texts.text(TextMessage::of("MsgPartialWriteBackup", shellWord(failure.backup),
                                                   shellWord(failure.port.empty() ? "DEVICE" : failure.port)));
    }
    return text;
}

std::string doctorPointer(const LanguageTexts& texts, const ExchangeFailure& failure) {
    // The key connError alone is not enough: its detail must be NoReply, while MsgComError gets
    // the pointer whatever its detail is.
    const bool noReply = failure.textKey == "connError" && failure.detail.key() == "NoReply";
    return noReply || failure.textKey == "MsgComError" ? texts.text("DoctorCanTell") : std::string();
}

std::string failureDetailText(const LanguageTexts& texts, const ExchangeFailure& failure) {
    const std::string cause = texts.text(failure.detail);
    const std::string pointer = doctorPointer(texts, failure);
    // With either part empty the sum is just the other part, so no stray line break appears.
    return cause.empty() || pointer.empty() ? cause + pointer : cause + "\n" + pointer;
}

std::string otherBandText(const LanguageTexts& texts, int radioBandIndex, int imageBandIndex) {
    return texts.text(TextMessage::of("MsgBandDiffers", std::string(bandAt(radioBandIndex).itemText),
                                      std::string(bandAt(imageBandIndex).itemText)));
}

} // namespace lowband
