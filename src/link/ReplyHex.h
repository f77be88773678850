// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lowband {

// The text form of one receive event: two upper-case hexadecimal digits per
// byte, in order of arrival (57 03 F8 08 gives "5703F808").
std::string replyHexOf(std::span<const std::uint8_t> bytes);

// The byte at pair `index` of a ReplyHex text (digits 2*index and 2*index+1).
std::uint8_t replyHexByte(std::string_view replyHex, std::size_t index);

} // namespace lowband
