// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ValueEncodings.h"

#include "settings/LanguageTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace lowband {

// Converts between the texts on screen and the bytes of the radio image, in both directions.
// Frequencies, tones and flags pass through capital hexadecimal text, in which each digit is one
// half of a byte, and byteToHex and hexTextToInt are the two ends of that path. The functions keep
// no state between calls. A refused text ends in an EncodingError, while hexDigitToBits and
// settingsByteToIndex return an empty optional. In this constructor the base class is initialised
// first, so englishText reads the message before it is moved into the member.
EncodingError::EncodingError(TextMessage message)
    : std::runtime_error(englishText(message)), message_(std::move(message)) {}

namespace {

// Lower-case letters are refused; byteToHex writes capitals, so its output is accepted.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::string formatFixed5(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.5f", value);
    return text;
}

double readDecimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end position must be
    // checked as well: "35x" would otherwise read as 35.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw EncodingError(TextMessage::of("NotANumber", std::string(text)));
    }
    return value;
}

} // namespace

std::string byteToHex(std::uint8_t byte) {
    char text[3];
    // The precision pads to two digits, and the buffer holds just these and the terminator.
    std::snprintf(text, sizeof text, "%.2X", byte);
    return text;
}

std::string spacedHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += byteToHex(byte);
    }
    return text;
}

std::uint32_t hexTextToInt(std::string_view hexText) {
    // Eight digits fill 32 bits, so this limit keeps the sum below from overflowing.
    if (hexText.size() > 8) {
        throw EncodingError(TextMessage::of("TooManyHexDigits", std::string(hexText)));
    }
    std::uint32_t value = 0;
    for (const char c : hexText) {
        if (!isHexDigit(c)) {
            throw EncodingError(TextMessage::of("NotHexText", std::string(hexText)));
        }
        // Digits sort before letters in ASCII, so one comparison separates them. "1F" becomes 1 *
        // 16 + 15 = 31.
        value = value * 16 + static_cast<std::uint32_t>(c < 'A' ? c - '0' : c - 'A' + 10);
    }
    return value;
}

std::optional<std::string> hexDigitToBits(char hexDigit) {
    if (!isHexDigit(hexDigit)) {
        return std::nullopt;
    }
    const std::uint32_t value = hexTextToInt(std::string_view(&hexDigit, 1));
    std::string bits(4, '0');
    for (int bit = 0; bit < 4; ++bit) {
        // The mask starts at 8 so that the first character is the highest bit: "C" is 12 and gives
        // "1100".
        if (value & (8u >> bit)) {
            bits[static_cast<std::size_t>(bit)] = '1';
        }
    }
    return bits;
}

std::string bitsToHexDigit(std::string_view bits) {
    if (bits.size() != 4) {
        throw EncodingError(TextMessage::of("NotFourBits", std::string(bits)));
    }
    unsigned value = 0;
    for (const char c : bits) {
        if (c != '0' && c != '1') {
            throw EncodingError(TextMessage::of("NotFourBits", std::string(bits)));
        }
        value = value * 2 + static_cast<unsigned>(c - '0');
    }
    // Four checked bits cannot exceed 15, so the index stays within the digits.
    return std::string(1, "0123456789ABCDEF"[value]);
}

FrequencyBcd frequencyToBcd(std::string_view frequencyText) {
    std::string text(frequencyText);
    // Supplies the hundreds digit of a two-digit frequency. Only one zero is added, so a still
    // shorter text fails the length test below.
    if (text.size() < 9) {
        text.insert(0, "0");
    }
    // ddd.ddddd: the point is the 4th character and every other one a digit.
    bool wellFormed = text.size() == 9 && text[3] == '.';
    for (std::size_t i = 0; wellFormed && i < text.size(); ++i) {
        wellFormed = i == 3 || isHexDigit(text[i]);
    }
    if (!wellFormed) {
        throw EncodingError(TextMessage::of("NotFiveDecimals", std::string(frequencyText)));
    }
    text.erase(3, 1);
    FrequencyBcd bcd{};
    for (std::size_t pair = 0; pair < 4; ++pair) {
        // Fills the array from the back, as the text starts with the highest pair. "146.52500" is
        // "14652500" by now and gives 00 25 65 14.
        bcd[3 - pair] = static_cast<std::uint8_t>(hexTextToInt(std::string_view(text).substr(2 * pair, 2)));
    }
    return bcd;
}

std::string bcdToFrequencyText(std::span<const std::uint8_t, 4> bytes) {
    std::string text = byteToHex(bytes[3]) + byteToHex(bytes[2]) + byteToHex(bytes[1]) + byteToHex(bytes[0]);
    text.insert(3, ".");
    return text;
}

std::string bcdToCellText(std::span<const std::uint8_t, 4> bytes) {
    std::string text = bcdToFrequencyText(bytes);
    // Compared before a zero is removed, while the text still has its full nine characters.
    if (text == kNoFrequencyText) {
        return {};
    }
    // Only one zero may go: "006.50000" becomes "06.50000", and frequencyToBcd puts exactly one
    // back.
    if (text.front() == '0') {
        text.erase(0, 1);
    }
    return text;
}

ToneWordBytes toneToWord(std::string_view toneText) {
    if (toneText == kToneOff) {
        return {0xFF, 0xFF};
    }
    const auto refuse = [&] { return EncodingError(TextMessage::of("NotATone", std::string(toneText))); };
    // A "D" text with a point is a word of hexadecimal digits shown as a tone ("DAC.5").
    if (!toneText.empty() && toneText.front() == 'D' && toneText.find('.') == std::string_view::npos) {
        // D x y z N|I: word 8xyz (normal) or Cxyz (inverted).
        if (toneText.size() != 5 || (toneText[4] != 'N' && toneText[4] != 'I') || !isHexDigit(toneText[1]) ||
            !isHexDigit(toneText[2]) || !isHexDigit(toneText[3])) {
            throw refuse();
        }
        // The polarity digit and x form the high byte, yz the low byte: "D131N" gives 31 81.
        const std::string high = std::string(toneText[4] == 'N' ? "8" : "C") + toneText[1];
        return {static_cast<std::uint8_t>(hexTextToInt(toneText.substr(2, 2))),
                static_cast<std::uint8_t>(hexTextToInt(high))};
    }
    // CTCSS: up to three digits, a point, one digit; brought to ddd.d.
    const std::size_t point = toneText.find('.');
    // Requires one to three characters before the first point and exactly one after it, so the
    // padding count below cannot go negative.
    if (point == std::string_view::npos || point == 0 || point > 3 || toneText.size() != point + 2) {
        throw refuse();
    }
    // Padding gives four digits once the point is gone: "88.5" becomes "088.5", then "0885",
    // stored as 85 08.
    std::string text = std::string(3 - point, '0') + std::string(toneText);
    text.erase(3, 1);
    for (const char c : text) {
        if (!isHexDigit(c)) {
            throw refuse();
        }
    }
    return {static_cast<std::uint8_t>(hexTextToInt(std::string_view(text).substr(2, 2))),
            static_cast<std::uint8_t>(hexTextToInt(std::string_view(text).substr(0, 2)))};
}

std::string wordToToneText(std::span<const std::uint8_t, 2> bytes) {
    const std::string digits = byteToHex(bytes[1]) + byteToHex(bytes[0]);
    // The first digit decides the kind, so a word starting with 8 or C is read as DCS before any
    // tone reading is tried.
    if (digits[0] == '8') {
        return "D" + digits.substr(1) + "N";
    }
    if (digits[0] == 'C') {
        return "D" + digits.substr(1) + "I";
    }
    if (digits == "FFFF") {
        return std::string(kToneOff);
    }
    const std::string text = digits.substr(0, 3) + "." + digits.substr(3);
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return text; // no decimal reading: the digits stay visible
        }
    }
    char formatted[16];
    // Going through a number drops leading zeros but keeps one before the point: "067.0" becomes
    // "67.0".
    std::snprintf(formatted, sizeof formatted, "%.1f", readDecimal(text));
    return formatted;
}

bool isIntegerText(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // A value too large for 64 bits sets the error code and so counts as no integer.
    return first != last && error == std::errc() && end == last;
}

// Checks each character before converting, because from_chars would also take a minus sign, an
// exponent or "inf". A foreign character is reported ahead of a surplus point.
double readFrequencyNumber(std::string_view frequencyText) {
    int points = 0;
    int digits = 0;
    for (const char c : frequencyText) {
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            throw EncodingError(TextMessage::of("FrequencyCharacters", std::string(frequencyText)));
        }
    }
    if (points > 1) {
        throw EncodingError(TextMessage::of("FrequencyPoints", std::string(frequencyText)));
    }
    if (digits == 0) {
        throw EncodingError(TextMessage::of("FrequencyNoDigits", std::string(frequencyText)));
    }
    return readDecimal(frequencyText);
}

long long frequencyUnits(std::string_view frequencyText) {
    // Rounds because the product of a decimal fraction can land slightly beside the whole number.
    return std::llround(readFrequencyNumber(frequencyText) * static_cast<double>(kTenHzPerMHz));
}

std::string snapToChannelStep(std::string_view frequencyText) {
    const double x = readFrequencyNumber(frequencyText);
    if (x >= 1000) {
        throw EncodingError(TextMessage::of("FrequencyTooHigh", std::string(frequencyText)));
    }
    // A text with at most five decimals is a whole number of 10 Hz units; the
    // nearest raster point then is the one a search in 10 Hz steps meets first.
    double units = x * static_cast<double>(kTenHzPerMHz);
    // Removes floating-point noise from the product. Without this, a frequency halfway between two
    // raster points could go up or down by chance instead of always down.
    if (std::abs(units - std::round(units)) < 1e-6) {
        units = std::round(units);
    }
    const double wide = static_cast<double>(kRaster5kHz);
    const double narrow = static_cast<double>(kRaster6250Hz);
    // Takes the closer of the two rasters' points below, and the next line does the same above.
    // For "36.506" the units are 3650600: below lie 3650500 and 3650000, above 3651000 and
    // 3650625. The distances are 100 down and 25 up, so the result is "36.50625".
    const double down = std::max(std::floor(units / wide) * wide, std::floor(units / narrow) * narrow);
    const double up = std::min(std::ceil(units / wide) * wide, std::ceil(units / narrow) * narrow);
    // An equal distance goes down.
    return formatFixed5((up - units < units - down ? up : down) / static_cast<double>(kTenHzPerMHz));
}

BandLimits readBandLimits(std::string_view bandText) {
    const std::size_t colon = bandText.find(':');
    // A missing colon is passed on as a missing dash, so the test below covers both.
    const std::size_t dash = colon == std::string_view::npos ? colon : bandText.find('-', colon + 1);
    const std::size_t space = bandText.find(' ');
    if (dash == std::string_view::npos || (space != std::string_view::npos && space < dash)) {
        throw EncodingError(TextMessage::of("BandNoLimits", std::string(bandText)));
    }
    const std::string_view lower = bandText.substr(colon + 1, dash - colon - 1);
    // Without a space the length is npos, which takes the rest of the text.
    const std::string_view upper =
        bandText.substr(dash + 1, space == std::string_view::npos ? space : space - dash - 1);
    BandLimits limits;
    try {
        limits.lower = readFrequencyNumber(lower);
        limits.upper = readFrequencyNumber(upper);
    } catch (const EncodingError&) {
        // Replaces the inner error, which would name only the fragment, with one that quotes the
        // whole band text.
        throw EncodingError(TextMessage::of("BandNoLimits", std::string(bandText)));
    }
    limits.lowerText = formatFixed5(limits.lower);
    return limits;
}

bool inBandRange(std::string_view frequencyText, std::string_view bandText, std::string& bandLowEdgeText) {
    const BandLimits limits = readBandLimits(bandText);
    // Set before the frequency is read, so the caller gets the new edge even when the frequency
    // text then throws. A band text without limits leaves the old value.
    bandLowEdgeText = limits.lowerText;
    const double frequency = readFrequencyNumber(frequencyText);
    return limits.lower <= frequency && frequency <= limits.upper;
}

bool inBandRangeKeepingLowEdge(std::string_view frequencyText, std::string_view bandText) {
    std::string unused;
    return inBandRange(frequencyText, bandText, unused);
}

std::uint8_t channelFlagsByte(int bandwidthIndex, std::string_view shiftText, std::string_view busyText) {
    // Builds the low digit from its highest bit down: a fixed 1, narrow, shift, busy. Narrow with
    // shift "YES" and busy "NO" gives "1101", which is D, and the byte becomes 0xFD. An empty text
    // counts as not "YES".
    const std::string bits = std::string("1") + (bandwidthIndex != 0 ? "1" : "0") +
                             (shiftText == kYes ? "0" : "1") + (busyText == kYes ? "0" : "1");
    return static_cast<std::uint8_t>(hexTextToInt(bitsToHexDigit(bits)) + 16 * hexTextToInt("F"));
}

ChannelFlagsView readChannelFlags(std::uint8_t flags) {
    // Index 1 is the low digit. The optional can be dereferenced unchecked because byteToHex
    // yields only digits that hexDigitToBits accepts. Character 3 of the result is bit 0.
    const std::string bits = *hexDigitToBits(byteToHex(flags)[1]);
    return {std::string(bits[3] == '0' ? kYes : kNo), std::string(bits[2] == '0' ? kYes : kNo),
            bits[1] == '0' ? 0 : 1};
}

std::uint8_t beepAndBatterySaveCode(int beepIndex, int batterySaveIndex) {
    // A set bit stands for item 0, so the index is inverted: beep 0 with battery save 1 gives 1.
    return static_cast<std::uint8_t>((beepIndex == 0 ? 1 : 0) | (batterySaveIndex == 0 ? 2 : 0));
}

void applyBeepAndBatterySaveCode(std::uint8_t code, FunctionSettings& settings) {
    // Without this test a larger code would still be applied by its two lowest bits.
    if (code > 3) {
        return;
    }
    settings.beep = (code & 1) ? 0 : 1;
    settings.batterySave = (code & 2) ? 0 : 1;
}

std::optional<int> settingsByteToIndex(std::uint8_t byte, bool isTimeOutByte) {
    // Has to come before the letter test below, which would refuse "0A".
    if (isTimeOutByte && byte == 0x0A) {
        return 10;
    }
    const std::string text = byteToHex(byte);
    if (text[0] > '9' || text[1] > '9') {
        return std::nullopt;
    }
    // Reads the hexadecimal digits as decimal ones: 0x25 gives 25, not 37. Results reach 99 and
    // are not compared with the length of any list here.
    return (text[0] - '0') * 10 + (text[1] - '0');
}

} // namespace lowband
