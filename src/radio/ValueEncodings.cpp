#include "radio/ValueEncodings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace lowband {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::string FormatFixed5(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.5f", value);
    return text;
}

// "%.5f" and back: the searches step on five-decimal values, not on the
// accumulated binary error.
double RoundTo5(double value) {
    return std::strtod(FormatFixed5(value).c_str(), nullptr);
}

// A quotient counts as whole when its shortest form with at most 15
// significant digits is an integer text: 36.5 / 0.005 = 7300.000000000001
// counts as 7300.
bool IsWholeQuotient(double quotient) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", quotient);
    return IsIntegerText(text);
}

bool OnChannelRaster(double mhz) {
    return IsWholeQuotient(mhz / 0.005) || IsWholeQuotient(mhz / 0.00625);
}

// The nearest raster point is never more than 499 steps of 10 Hz away.
constexpr int kSnapStepLimit = 1000;

int StepsToRaster(double& value, double step) {
    int count = 0;
    while (!OnChannelRaster(value)) {
        if (++count > kSnapStepLimit) {
            throw EncodingError("no channel raster point near " + FormatFixed5(value));
        }
        value = RoundTo5(value + step);
    }
    return count;
}

double ReadDecimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw EncodingError(Quoted(text) + " is not a number");
    }
    return value;
}

} // namespace

std::string ByteToHex(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%.2X", byte);
    return text;
}

std::uint32_t HexTextToInt(std::string_view hexText) {
    if (hexText.size() > 8) {
        throw EncodingError(Quoted(hexText) + " has more than 8 hexadecimal digits");
    }
    std::uint32_t value = 0;
    for (const char c : hexText) {
        if (!IsHexDigit(c)) {
            throw EncodingError(Quoted(hexText) + " is not a text of hexadecimal digits");
        }
        value = value * 16 + static_cast<std::uint32_t>(c < 'A' ? c - '0' : c - 'A' + 10);
    }
    return value;
}

std::optional<std::string> HexDigitToBits(char hexDigit) {
    if (!IsHexDigit(hexDigit)) {
        return std::nullopt;
    }
    const std::uint32_t value = HexTextToInt(std::string_view(&hexDigit, 1));
    std::string bits(4, '0');
    for (int bit = 0; bit < 4; ++bit) {
        if (value & (8u >> bit)) {
            bits[static_cast<std::size_t>(bit)] = '1';
        }
    }
    return bits;
}

std::string BitsToHexDigit(std::string_view bits) {
    if (bits.size() != 4) {
        throw EncodingError(Quoted(bits) + " is not four bits");
    }
    unsigned value = 0;
    for (const char c : bits) {
        if (c != '0' && c != '1') {
            throw EncodingError(Quoted(bits) + " is not four bits");
        }
        value = value * 2 + static_cast<unsigned>(c - '0');
    }
    return std::string(1, "0123456789ABCDEF"[value]);
}

FrequencyBcd FrequencyToBcd(std::string_view frequencyText) {
    std::string text(frequencyText);
    if (text.size() < 9) {
        text.insert(0, "0");
    }
    // ddd.ddddd: the point is the 4th character and every other one a digit.
    bool wellFormed = text.size() == 9 && text[3] == '.';
    for (std::size_t i = 0; wellFormed && i < text.size(); ++i) {
        wellFormed = i == 3 || IsHexDigit(text[i]);
    }
    if (!wellFormed) {
        throw EncodingError(Quoted(frequencyText) + " is not a frequency with five decimals");
    }
    text.erase(3, 1);
    FrequencyBcd bcd{};
    for (std::size_t pair = 0; pair < 4; ++pair) {
        bcd[3 - pair] = static_cast<std::uint8_t>(HexTextToInt(std::string_view(text).substr(2 * pair, 2)));
    }
    return bcd;
}

std::string BcdToFrequencyText(std::span<const std::uint8_t, 4> bytes) {
    std::string text = ByteToHex(bytes[3]) + ByteToHex(bytes[2]) + ByteToHex(bytes[1]) + ByteToHex(bytes[0]);
    text.insert(3, ".");
    return text;
}

std::string BcdToCellText(std::span<const std::uint8_t, 4> bytes) {
    std::string text = BcdToFrequencyText(bytes);
    if (text == kNoFrequencyText) {
        return {};
    }
    if (text.front() == '0') {
        text.erase(0, 1);
    }
    return text;
}

ToneWordBytes ToneToWord(std::string_view toneText) {
    if (toneText == kToneOff) {
        return {0xFF, 0xFF};
    }
    const auto refuse = [&] { return EncodingError(Quoted(toneText) + " is not a tone"); };
    if (!toneText.empty() && toneText.front() == 'D') {
        // D x y z N|I: word 8xyz (normal) or Cxyz (inverted).
        if (toneText.size() != 5 || (toneText[4] != 'N' && toneText[4] != 'I') || !IsHexDigit(toneText[1]) ||
            !IsHexDigit(toneText[2]) || !IsHexDigit(toneText[3])) {
            throw refuse();
        }
        const std::string high = std::string(toneText[4] == 'N' ? "8" : "C") + toneText[1];
        return {static_cast<std::uint8_t>(HexTextToInt(toneText.substr(2, 2))),
                static_cast<std::uint8_t>(HexTextToInt(high))};
    }
    // CTCSS: up to three digits, a point, one digit; brought to ddd.d.
    const std::size_t point = toneText.find('.');
    if (point == std::string_view::npos || point == 0 || point > 3 || toneText.size() != point + 2) {
        throw refuse();
    }
    std::string text = std::string(3 - point, '0') + std::string(toneText);
    text.erase(3, 1);
    for (const char c : text) {
        if (!IsHexDigit(c)) {
            throw refuse();
        }
    }
    return {static_cast<std::uint8_t>(HexTextToInt(std::string_view(text).substr(2, 2))),
            static_cast<std::uint8_t>(HexTextToInt(std::string_view(text).substr(0, 2)))};
}

std::string WordToToneText(std::span<const std::uint8_t, 2> bytes) {
    const std::string digits = ByteToHex(bytes[1]) + ByteToHex(bytes[0]);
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
    std::snprintf(formatted, sizeof formatted, "%.1f", ReadDecimal(text));
    return formatted;
}

bool IsIntegerText(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    return first != last && error == std::errc() && end == last;
}

double ReadFrequencyNumber(std::string_view frequencyText) {
    int points = 0;
    int digits = 0;
    for (const char c : frequencyText) {
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            throw EncodingError(Quoted(frequencyText) + " is not a frequency: only digits and one point");
        }
    }
    if (points > 1) {
        throw EncodingError(Quoted(frequencyText) + " is not a frequency: it has more than one point");
    }
    if (digits == 0) {
        throw EncodingError(Quoted(frequencyText) + " is not a frequency: it has no digits");
    }
    return ReadDecimal(frequencyText);
}

std::string SnapToChannelStep(std::string_view frequencyText) {
    const double x = ReadFrequencyNumber(frequencyText);
    if (x >= 1000) {
        throw EncodingError(Quoted(frequencyText) + " is above 999 MHz");
    }
    double down = x;
    const int downSteps = StepsToRaster(down, -0.00001);
    double up = x;
    const int upSteps = StepsToRaster(up, 0.00001);
    return FormatFixed5(upSteps < downSteps ? up : down);
}

BandLimits ReadBandLimits(std::string_view bandText) {
    const std::size_t colon = bandText.find(':');
    const std::size_t dash = colon == std::string_view::npos ? colon : bandText.find('-', colon + 1);
    const std::size_t space = bandText.find(' ');
    if (dash == std::string_view::npos || (space != std::string_view::npos && space < dash)) {
        throw EncodingError("band " + Quoted(bandText) + " names no limits");
    }
    const std::string_view lower = bandText.substr(colon + 1, dash - colon - 1);
    const std::string_view upper =
        bandText.substr(dash + 1, space == std::string_view::npos ? space : space - dash - 1);
    BandLimits limits;
    try {
        limits.lower = ReadFrequencyNumber(lower);
        limits.upper = ReadFrequencyNumber(upper);
    } catch (const EncodingError&) {
        throw EncodingError("band " + Quoted(bandText) + " names no limits");
    }
    limits.lowerText = FormatFixed5(limits.lower);
    return limits;
}

bool InBandRange(std::string_view frequencyText, std::string_view bandText, std::string& bandLowEdgeText) {
    const BandLimits limits = ReadBandLimits(bandText);
    bandLowEdgeText = limits.lowerText;
    const double frequency = ReadFrequencyNumber(frequencyText);
    return limits.lower <= frequency && frequency <= limits.upper;
}

bool InBandRangeKeepingLowEdge(std::string_view frequencyText, std::string_view bandText) {
    std::string unused;
    return InBandRange(frequencyText, bandText, unused);
}

std::uint8_t ChannelFlagsByte(int cbWnIndex, std::string_view shiftText, std::string_view busyText) {
    const std::string bits = std::string("1") + (cbWnIndex != 0 ? "1" : "0") +
                             (shiftText == kYes ? "0" : "1") + (busyText == kYes ? "0" : "1");
    return static_cast<std::uint8_t>(HexTextToInt(BitsToHexDigit(bits)) + 16 * HexTextToInt("F"));
}

ChannelFlagsView ReadChannelFlags(std::uint8_t flags) {
    const std::string bits = *HexDigitToBits(ByteToHex(flags)[1]);
    return {std::string(bits[3] == '0' ? kYes : kNo), std::string(bits[2] == '0' ? kYes : kNo),
            bits[1] == '0' ? 0 : 1};
}

std::uint8_t BeepAndBatterySaveCode(int cbVolueIndex, int cbPowerIndex) {
    return static_cast<std::uint8_t>((cbVolueIndex == 0 ? 1 : 0) | (cbPowerIndex == 0 ? 2 : 0));
}

void ApplyBeepAndBatterySaveCode(std::uint8_t code, FunctionSettings& settings) {
    if (code > 3) {
        return;
    }
    settings.beep = (code & 1) ? 0 : 1;
    settings.batterySave = (code & 2) ? 0 : 1;
}

std::optional<int> SettingsByteToIndex(std::uint8_t byte, bool isTimeOutByte) {
    if (isTimeOutByte && byte == 0x0A) {
        return 10;
    }
    const std::string text = ByteToHex(byte);
    if (text[0] > '9' || text[1] > '9') {
        return std::nullopt;
    }
    return (text[0] - '0') * 10 + (text[1] - '0');
}

} // namespace lowband
