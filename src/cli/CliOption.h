// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lowband {

// What a value of `option` (its long name) must be, when `value` is not one:
// "a channel from 1 to 16"; empty when the value is fine. A value that no
// file or radio could make right is a wrong command line.
using CliValueCheck = std::string (*)(std::string_view option, std::string_view value);

// One option of a lowband-cli command, for the parser and for --help.
struct CliOption {
    std::string_view longName;  // "port" for --port; "" when there is only a short name
    std::string_view shortName; // "o" for -o, or ""
    std::string_view valueName; // "DEVICE"; "" for a switch
    std::string_view description;
    bool required = false;
    CliValueCheck check = nullptr; // checked by the parser, before the command runs

    // The name the option is known by: its long name, else its short one.
    std::string_view name() const { return longName.empty() ? shortName : longName; }
};

// The options that every command has.
inline constexpr CliOption kHelpOption{"help", "h", "", "show this help"};
// Of the commands that talk to the radio.
inline constexpr CliOption kPortOption{"port", "", "DEVICE",
                                       "a serial device, or COM1..COM4 as setup.ini maps them", true};
inline constexpr CliOption kQuietOption{"quiet", "q", "",
                                        "only errors and warnings: no progress, no success message"};
inline constexpr CliOption kVerboseOption{"verbose", "v", "",
                                          "every frame sent and received, on standard error"};
inline constexpr CliOption kTraceOption{
    "trace", "", "FILE",
    "every frame with its time since the exchange began, into FILE (- for "
    "standard error)"};

// Of the commands that write a channel plan over a radio's own memory.
inline constexpr CliOption kWholeImageOption{
    "whole-image", "", "", "write the file's whole memory (blocks 0..122), not only its channels and settings"};

} // namespace lowband
