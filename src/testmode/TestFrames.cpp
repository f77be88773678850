// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/TestFrames.h"

#include "link/LinkFrames.h"
#include "settings/TrimmedText.h"

#include <algorithm>
#include <stdexcept>

namespace lowband {

namespace {

// Two decimal digits as one BCD byte: "25" gives 0x25.
std::uint8_t bcdPair(char high, char low) {
    // Both characters must be '0'..'9'; nothing is checked here.
    return static_cast<std::uint8_t>(((high - '0') << 4) | (low - '0'));
}

} // namespace

std::vector<std::uint8_t> leaveRequest() {
    // Block 127 starts at 127 * 8 = 0x03F8, the address in the frame.
    return readRequest(127);
}

std::vector<std::uint8_t> keyFrame(std::uint8_t code, std::uint8_t phase) {
    return {'K', code, phase};
}

std::vector<std::uint8_t> channelFrame(int position) {
    // Two decimal digits are all that the single byte can carry.
    if (position < 0 || position > 99) {
        throw std::invalid_argument("test channel position out of range: " + std::to_string(position));
    }
    // Position 17 gives 0x17, not 0x11.
    return {'C', static_cast<std::uint8_t>(((position / 10) << 4) | (position % 10))};
}

std::vector<std::uint8_t> toneFrame(std::string_view toneText) {
    const std::string_view text = trimmed(toneText);
    if (text == "OFF") {
        return {'S', 0xFF, 0xFF};
    }
    // "67.0" -> "0670", "250.3" -> "2503": the digits without the point, four of them.
    const auto point = text.find('.');
    // A point at 1 to 3 keeps the count of padding zeros below from going negative and the result
    // at four digits.
    const bool wellFormed =
        point != std::string_view::npos && point + 2 == text.size() && point >= 1 && point <= 3 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    if (!wellFormed) {
        throw std::invalid_argument("not a tone: \"" + std::string(toneText) + "\"");
    }
    // "67.0" has its point at 2: one zero, then "67", then "0" make "0670", sent as 06 70.
    std::string digits(3 - point, '0');
    digits += text.substr(0, point);
    digits += text.back();
    return {'S', bcdPair(digits[0], digits[1]), bcdPair(digits[2], digits[3])};
}

std::vector<std::uint8_t> toneOffPair() {
    // Two S commands with one byte each, unlike toneFrame("OFF"), which sends one S with two
    // bytes.
    return {'S', 0xFF, 'S', 0xFF};
}

std::vector<std::uint8_t> narrowFrame() {
    return {'n'};
}

std::vector<std::uint8_t> valueFrame(std::uint8_t letter, std::uint8_t value) {
    return {letter, value};
}

bool isTestTone(std::string_view text) {
    // The whole text must match, so "100" is not found although "100.0" is. toneFrame does not ask
    // this list and also takes a tone such as "68.0".
    const std::string_view wanted = trimmed(text);
    return std::any_of(kTestTones.begin(), kTestTones.end(),
                       [wanted](const char* tone) { return wanted == tone; });
}

} // namespace lowband
