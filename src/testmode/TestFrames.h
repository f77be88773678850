// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// The frames of the test mode beyond those every exchange uses (LinkFrames.h).

// 52 03 F8 08: the read request for block 127, which takes the radio out of test mode.
std::vector<std::uint8_t> leaveRequest();

// 4B code phase ('K'): code 0x11..0x17, phase 01 or 02.
std::vector<std::uint8_t> keyFrame(std::uint8_t code, std::uint8_t phase);

// 43 n ('C'): the test channel at 1-based list position `position` (1..99),
// written in decimal and read back as hexadecimal: position 10 gives 43 10.
std::vector<std::uint8_t> channelFrame(int position);

// 53 hi lo ('S') for a tone text of the tone list: "OFF" gives 53 FF FF; a tone
// in tenths of a hertz as four BCD digits, 67.0 gives 53 06 70 and 250.3 gives
// 53 25 03. Surrounding spaces are ignored. Throws std::invalid_argument for a
// text that is not of the list's form (digits, one point, one decimal).
std::vector<std::uint8_t> toneFrame(std::string_view toneText);

// 53 FF 53 FF: the tone switched off, as the entry sends it.
std::vector<std::uint8_t> toneOffPair();

// 6E ('n'): switches the radio to narrow band before the narrow deviation items.
std::vector<std::uint8_t> narrowFrame();

// letter value: an adjustment's command letter and its value in the radio's form.
std::vector<std::uint8_t> valueFrame(std::uint8_t letter, std::uint8_t value);

// The tone list of the test dialog, in its order; "OFF" first.
inline constexpr std::array<const char*, 40> kTestTones{
    "OFF",   "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",
    "91.5",  "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0",
    "127.3", "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8",
    "179.9", "186.2", "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};

// True when text (spaces trimmed) is an item of kTestTones.
bool isTestTone(std::string_view text);

} // namespace lowband
