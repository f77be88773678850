// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include "radio/ScreenModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lowband {

// A screen text that has no image form (a frequency with two points, a tone
// that is no tone, ...). The message says which text and why; callers show it.
class EncodingError : public std::runtime_error {
public:
    // what() is the message in English.
    explicit EncodingError(TextMessage message);
    // The message in language keys, for the window's language.
    const TextMessage& message() const { return message_; }

private:
    TextMessage message_;
};

// The radio's frequency unit is 10 Hz; its channel rasters, 5 kHz and 6.25 kHz, in that unit.
inline constexpr long long kTenHzPerMHz = 100000;
inline constexpr long long kRaster5kHz = 500;
inline constexpr long long kRaster6250Hz = 625;

// A frequency in 10 Hz units as packed BCD, least significant pair first:
// byte 0 = 100 Hz|10 Hz, 1 = 10 kHz|1 kHz, 2 = 1 MHz|100 kHz, 3 = 100 MHz|10 MHz.
using FrequencyBcd = std::array<std::uint8_t, 4>;
// A tone word as stored: low byte first.
using ToneWordBytes = std::array<std::uint8_t, 2>;

inline constexpr FrequencyBcd kNoFrequency = {0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr std::string_view kNoFrequencyText = "FFF.FFFFF";
inline constexpr std::string_view kToneOff = "OFF";
inline constexpr std::string_view kYes = "YES";
inline constexpr std::string_view kNo = "NO";

// The lower band edge last tested by inBandRange, before any test.
inline constexpr std::string_view kInitialBandLowEdgeText = "150.00000";

// Two capital hexadecimal digits: 0x0A gives "0A".
std::string byteToHex(std::uint8_t byte);
// Each byte as byteToHex, one space between them: "FF 37 0A"; none gives "".
std::string spacedHex(std::span<const std::uint8_t> bytes);

// Value of a text of hexadecimal digits ("0".."9", "A".."F"); "" gives 0.
// Any other character, or more than 8 digits, throws EncodingError.
std::uint32_t hexTextToInt(std::string_view hexText);

// "0" gives "0000" .. "F" gives "1111", most significant bit first; any other
// character gives no result.
std::optional<std::string> hexDigitToBits(char hexDigit);

// Four characters "0"/"1" to one capital hexadecimal digit; throws EncodingError
// on anything else.
std::string bitsToHexDigit(std::string_view bits);

// A frequency text with a point and five decimals, two or three digits before
// the point ("36.50000" gives 00 00 65 03). Hexadecimal letters are taken as
// digits, so a cell shown from non-decimal bytes ("3A.50000") gives its bytes
// back. Any other form throws EncodingError.
FrequencyBcd frequencyToBcd(std::string_view frequencyText);

// Nine characters, three before the point: 00 00 65 03 gives "036.50000",
// FF FF FF FF gives "FFF.FFFFF".
std::string bcdToFrequencyText(std::span<const std::uint8_t, 4> bytes);

// What a table cell shows for the bytes: BcdToFrequencyText with one leading
// "0" removed ("36.50000", "150.00000"); empty for FF FF FF FF.
std::string bcdToCellText(std::span<const std::uint8_t, 4> bytes);

// "OFF" gives FF FF; "67.0" gives 70 06; "D023N" gives 23 80; "D754I" gives
// 54 C7. Besides the 206 tone choices it takes every text wordToToneText
// makes, so any shown image builds back to its bytes. Other texts throw.
ToneWordBytes toneToWord(std::string_view toneText);

// FF FF gives "OFF"; 8xyz "DxyzN"; Cxyz "DxyzI"; otherwise the four digits as
// tenths of a hertz with one decimal ("67.0", "100.0", 00 00 gives "0.0"). A
// word with hexadecimal letters in a tone shows them ("0A0.0" for 00 0A).
std::string wordToToneText(std::span<const std::uint8_t, 2> bytes);

// True when the whole text is a signed 64-bit whole number.
bool isIntegerText(std::string_view text);

// The number of a frequency text as typed in a frequency cell: digits with at
// most one point and at least one digit ("36.503", "50", ".5"). Throws
// EncodingError naming the text otherwise (a lone ".", two points, letters).
double readFrequencyNumber(std::string_view frequencyText);
// The same number in 10 Hz units, to the nearest ("36.503" gives 3650300).
long long frequencyUnits(std::string_view frequencyText);

// The nearest point of the 5 kHz or 6.25 kHz raster, "%.5f"; an equal
// distance goes down. "36.503" gives "36.50500", "36.499999" "36.50000".
// Throws EncodingError for texts that are no number or lie outside 0..999 MHz.
std::string snapToChannelStep(std::string_view frequencyText);

// The limits of a band item text, "M1:35-38.9875 MHz": the lower edge between
// the first ":" and the "-", the upper edge after the "-" up to the first space.
struct BandLimits {
    double lower = 0;
    double upper = 0;
    std::string lowerText; // the lower edge with five decimals, "35.00000"
};
BandLimits readBandLimits(std::string_view bandText);

// True when the frequency lies within the band of bandText, edges included.
// Sets bandLowEdgeText to the band's lower edge with five decimals.
bool inBandRange(std::string_view frequencyText, std::string_view bandText, std::string& bandLowEdgeText);

// The same test leaving BandLowEdgeText alone (the test-frequency table's).
bool inBandRangeKeepingLowEdge(std::string_view frequencyText, std::string_view bandText);

// Channel flags byte: 0xF8 + 4·narrow + 2·(shift not "YES") + (busy not "YES").
std::uint8_t channelFlagsByte(int bandwidthIndex, std::string_view shiftText, std::string_view busyText);

// What a flags byte shows: bit 0 busy, bit 1 shift (0 = "YES"), bit 2 the
// wide/narrow index; the high digit and bit 3 are ignored.
struct ChannelFlagsView {
    std::string busy;
    std::string shift;
    int bandwidthIndex = 0;

    bool operator==(const ChannelFlagsView&) const = default;
};
ChannelFlagsView readChannelFlags(std::uint8_t flags);

// Settings byte 0: bit 0 set when beep is on item 0 (enabled), bit 1 when battery save is.
std::uint8_t beepAndBatterySaveCode(int beepIndex, int batterySaveIndex);
// Sets beep and battery save from byte 0 (0x00..0x03); other values change neither.
void applyBeepAndBatterySaveCode(std::uint8_t code, FunctionSettings& settings);

// A settings byte's two-digit text read as a decimal number (0x09 gives 9,
// 0x10 gives 10); "0A" gives 10 for the time-out byte. Texts with other
// letters give no result.
std::optional<int> settingsByteToIndex(std::uint8_t byte, bool isTimeOutByte);

} // namespace lowband
