#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli align --port DEVICE --item K [--channel N] [--tone T]
//                   [--show | --value W | --step S]
// Reads the radio, enters test mode, sets test channel N of the list (default 1)
// with tone T (default OFF), chooses adjustment K (0..8) and prints its value.
// --show (the default) then leaves test mode; --value W steps one unit at a
// time to W, --step S steps S units (down when negative); both then finish the
// value into the radio, print it and leave test mode. Exit status 0 only when
// all of it succeeded.
int alignCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

inline constexpr const char* kAlignCommandDetails =
    "  Reads the radio first (test mode needs its test channels and band code), then runs\n"
    "  Set, Fine adjust and Choose as the test dialog does. Items: 0 frequency trim, 1 RF power,\n"
    "  2 battery alarm, 3 squelch tightest, 4 squelch open, 5 tone deviation wide,\n"
    "  6 digital-code deviation wide, 7 tone deviation narrow, 8 digital-code deviation narrow.\n"
    "  Values are shown as the dialog shows them, 0..255.";

} // namespace lowband
