// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ExchangeListener.h"
#include "settings/LanguageTexts.h"

#include <string>

namespace lowband {

// The text of a failed exchange; a partial write adds how many blocks the
// radio took, that it holds a mix of old and new memory, and how to recover.
std::string failureText(const LanguageTexts& texts, const ExchangeFailure& failure);

// The word as a shell command line takes it: as it is when it holds only
// name characters, else in single quotes.
std::string shellWord(const std::string& word);
// The sentence that ends the message of a failure the connection doctor can
// explain (no reply, a port that cannot be opened): "Check Connection...
// (lowband-cli doctor) can tell why." Empty for any other failure.
std::string doctorPointer(const LanguageTexts& texts, const ExchangeFailure& failure);

// A message box's detail line for the failure: its cause, then the doctor's pointer.
std::string failureDetailText(const LanguageTexts& texts, const ExchangeFailure& failure);

// The band question of a write: "The radio is set for M3:43-46.9875 MHz; the
// channels are for M1:35-38.9875 MHz. Write anyway?"
std::string otherBandText(const LanguageTexts& texts, int radioBandIndex, int imageBandIndex);

} // namespace lowband
