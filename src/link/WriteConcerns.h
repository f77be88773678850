// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <string>
#include <vector>

namespace lowband {

// Something in an image that would make the radio misbehave once written.
struct WriteConcern {
    enum class Kind {
        OutOfBand,       // a frequency outside the band the image is for
        UnknownBandCode, // the band code names no band
        NotDecimal,      // a frequency whose digits are not all decimal
        NoToneChoice,    // a tone word the tone list has no item for
    };
    Kind kind;
    std::string fieldKey; // DiffRx, DiffTx, DiffRxTone, DiffTxTone or DiffBand
    int channel = 0;      // 1..16; 0 for the band code
    std::string value;    // as the table shows it ("50.00000", "FF.F"), or the code in hexadecimal
    int bandIndex = -1;   // the band the frequency lies outside of
};

// The concerns of the programmed channels (a receive frequency set) and of the
// band code, in channel order. The band is the image's: a write goes only to a
// radio of that band unless the band question is answered otherwise.
std::vector<WriteConcern> writeConcerns(const RadioImage& image);

// "channel 1 receive frequency: 50.00000 MHz lies outside M1:35-38.9875 MHz".
std::string describeConcern(const WriteConcern& concern, const LanguageTexts& texts);

// What would make the radio misbehave in the image, put to the user (default
// No); true writes, and so does an image with no concern.
bool acceptWriteConcerns(const RadioImage& image, Prompts& prompts, const LanguageTexts& texts);

} // namespace lowband
