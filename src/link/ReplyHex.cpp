// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ReplyHex.h"

#include <stdexcept>

namespace lowband {

namespace {

// Turns received bytes into upper-case hexadecimal text and picks single bytes out of it again; a
// lower-case letter counts as no digit and throws.
int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    throw std::invalid_argument(std::string("not a hexadecimal digit: ") + c);
}

} // namespace

std::string replyHexOf(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

std::uint8_t replyHexByte(std::string_view replyHex, std::size_t index) {
    // Byte 7 needs 16 digits; a shorter text throws before any digit is read.
    if (replyHex.size() < 2 * index + 2) {
        throw std::out_of_range("reply has no byte " + std::to_string(index));
    }
    // The first digit is the high half: "57" gives 5 * 16 + 7 = 87.
    return static_cast<std::uint8_t>(digitValue(replyHex[2 * index]) * 16 +
                                     digitValue(replyHex[2 * index + 1]));
}

} // namespace lowband
