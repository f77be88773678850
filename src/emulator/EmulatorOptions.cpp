// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/EmulatorOptions.h"

#include "settings/UnknownOption.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <getopt.h>
#include <vector>

namespace lowband {
namespace {

// Turns the command line into an EmulatorOptions, or throws a UsageError that says what is wrong
// with it. One table of entries drives the parsing: getopt_long finds the option, its code leads
// back to the entry, and the entry's handler checks the value and stores it. The helpers for
// hexadecimal bytes and numbers do the checks that several handlers share. Rules that involve two
// options are checked after the last one is read. The help text is a separate literal.
std::vector<std::uint8_t> parseHexBytes(const std::string& option, const std::string& text) {
    std::string digits;
    for (const char c : text) {
        // Separators are dropped before the digits are paired, so they may stand anywhere: "50
        // 4C", "50:4C" and "504C" all give the bytes 50 and 4C.
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c != ' ' && c != ':' && c != '-') {
            throw UsageError(option + ": \"" + text + "\" is not hexadecimal bytes (for example 50 4C 42)");
        }
    }
    // An odd count would leave half a byte at the end: "504" is refused rather than read as 50 and
    // 4.
    if (digits.empty() || digits.size() % 2 != 0) {
        throw UsageError(option + ": \"" + text + "\" must be whole bytes, two hexadecimal digits each");
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        // stoi cannot throw here, as each pair is known to be two hexadecimal digits.
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

long parseNumber(const std::string& option, const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit and calls that a success, so "12x"
    // is caught only by comparing `end` with the end of the text. Empty text and a number too
    // large for a long come back as an error code. Both limits are themselves allowed.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw UsageError(option + ": \"" + text + "\" is not a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    }
    return value;
}

constexpr long kLastBlock = static_cast<long>(RadioImage::kBlockCount) - 1;

// One option of the command line and what it does with its value.
struct OptionEntry {
    using Handler = std::function<void(const std::string& option, const std::string& value)>;
    const char* name; // the long name, without "--"
    char shortName;   // 0: none
    // When false, the handler is called with an empty value.
    bool takesValue;
    // Runs each time the option occurs, in the order of the command line, and throws UsageError
    // for a value it refuses. For a handler that simply assigns, the last occurrence wins.
    Handler apply;

    // Messages use this long name even when the user typed the short letter or a shortened long
    // name.
    std::string displayName() const { return std::string("--") + name; }
};

} // namespace

// Works in three steps: build getopt's lists from the table, run the handlers option by option,
// then check what only the whole command line can show. --help and --version just set their flags,
// so a mistake elsewhere on the line still throws.
EmulatorOptions EmulatorOptions::parse(std::span<const std::string> arguments) {
    EmulatorOptions options;
    // Wraps an action without arguments as a Handler, for the options that take no value.
    const auto flag = [](auto set) {
        return OptionEntry::Handler([set](const std::string&, const std::string&) { set(); });
    };
    // The handlers hold references to the local `options`, so the table must not outlive this
    // call. An entry's position serves as its getopt code; entries can be added or moved without
    // renumbering anything.
    const std::vector<OptionEntry> entries = {
        {"help", 'h', false, flag([&] { options.help = true; })},
        {"version", 0, false, flag([&] { options.version = true; })},
        {"verbose", 'v', false, flag([&] { options.verbose = true; })},
        {"pace", 0, false, flag([&] { options.pace = true; })},
        {"split", 0, false, flag([&] { options.split = true; })},
        {"silent", 0, false, flag([&] { options.faults.silent = true; })},
        {"garbage", 0, false, flag([&] { options.faults.garbage = true; })},
        {"echo", 0, false, flag([&] { options.faults.echo = true; })},
        {"noise", 0, false, flag([&] { options.faults.noise = true; })},
        {"exit-after-write", 0, false, flag([&] { options.exitAfterWrite = true; })},
        {"no-exchange-timeout", 0, false, flag([&] { options.exchangeTimeout = false; })},
        {"image", 0, true, [&](auto&, auto& v) { options.image = v; }},
        {"save", 0, true, [&](auto&, auto& v) { options.save = v; }},
        {"unit", 0, true,
         [&](auto& o, auto& v) {
             // The limits are those of 32 unsigned bits, so the cast loses nothing.
             options.unit = static_cast<std::uint32_t>(parseNumber(o, v, 0, 4'294'967'295L));
         }},
        {"alignment", 0, true,
         [&](auto& o, auto& v) {
             const auto bytes = parseHexBytes(o, v);
             // The size has to be checked before the copy below, which writes as many bytes as it
             // is given.
             if (bytes.size() != UnitBytes::kAlignmentSize) {
                 throw UsageError(o + ": \"" + v + "\" must be 16 bytes, for 0x3F0 to 0x3FF");
             }
             // Gives the optional a value first, since the copy writes through its iterator.
             options.alignment.emplace();
             std::copy(bytes.begin(), bytes.end(), options.alignment->begin());
         }},
        {"link", 0, true, [&](auto&, auto& v) { options.link = v; }},
        {"log", 0, true, [&](auto&, auto& v) { options.log = v; }},
        {"ident", 0, true, [&](auto& o, auto& v) { options.radio.identification = parseHexBytes(o, v); }},
        {"band-code", 0, true,
         [&](auto& o, auto& v) {
             // parseHexBytes refuses an "x", so a leading 0x is cut off first: "0xF5" and "F5"
             // both give the single byte F5.
             const auto bytes =
                 parseHexBytes(o, v.starts_with("0x") || v.starts_with("0X") ? v.substr(2) : v);
             if (bytes.size() != 1) {
                 throw UsageError(o + ": \"" + v + "\" must be one byte, for example F4");
             }
             options.radio.bandCode = bytes[0];
         }},
        {"service-string", 0, true,
         [&](auto& o, auto& v) {
             // The bounds leave out the space, the control characters and DEL. Bytes from 0x80 up
             // fail as well, whether char is signed (they are negative) or unsigned (they are
             // above 0x7F).
             const bool printable =
                 std::all_of(v.begin(), v.end(), [](char c) { return c > ' ' && c < 0x7F; });
             if (v.empty() || !printable) {
                 throw UsageError(o + ": \"" + v + "\" must be printable ASCII characters without spaces");
             }
             options.radio.serviceString = v;
         }},
        {"stop-after-block", 0, true,
         [&](auto& o, auto& v) { options.faults.stopAfterBlock = parseNumber(o, v, 0, kLastBlock); }},
        {"hangup-after-block", 0, true,
         [&](auto& o, auto& v) { options.faults.hangupAfterBlock = parseNumber(o, v, 0, kLastBlock); }},
        {"wrong-byte-at", 0, true,
         [&](auto& o, auto& v) {
             // "12:3" means frame 12, byte 3. Without a colon, substr takes the whole text as the
             // frame number and the offset is left as it was. "12:" is refused, because the empty
             // part after the colon is not a number.
             const auto colon = v.find(':');
             options.faults.wrongByteAtFrame = parseNumber(o, v.substr(0, colon), 1, 1'000'000);
             if (colon != std::string::npos) {
                 options.faults.wrongByteOffset =
                     static_cast<std::size_t>(parseNumber(o, v.substr(colon + 1), 0, 63));
             }
         }},
        {"seed", 0, true,
         [&](auto& o, auto& v) {
             options.faults.seed = static_cast<std::uint32_t>(parseNumber(o, v, 0, 4'294'967'295L));
         }},
    };

    // Long options answer with their index past every character, short ones with their letter.
    constexpr int kFirstLongCode = 256;
    std::vector<::option> longOptions;
    std::string shortOptions = ":"; // a missing value comes back as ':', told apart from an unknown option
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With a null flag pointer getopt_long returns the code instead of storing it. "help" at
        // index 0 answers with 256 and "image" at index 11 with 267, so no long option can be
        // mistaken for a letter.
        longOptions.push_back({entries[i].name, entries[i].takesValue ? required_argument : no_argument,
                               nullptr, kFirstLongCode + static_cast<int>(i)});
        if (entries[i].shortName != 0) {
            // Only the letter is added, without the ':' that getopt needs for a value, so an entry
            // with a short name must be one that takes none.
            shortOptions += entries[i].shortName;
        }
    }
    // getopt_long finds the end of the list by this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});
    // Finds the entry for a code from getopt_long or for optopt: 256 and up is an index into the
    // table, anything lower a short letter. Null means that no entry matches.
    const auto entryOf = [&](int code) -> const OptionEntry* {
        if (code >= kFirstLongCode && code - kFirstLongCode < static_cast<int>(entries.size())) {
            return &entries[static_cast<std::size_t>(code - kFirstLongCode)];
        }
        const auto it = std::find_if(entries.begin(), entries.end(), [code](const OptionEntry& e) {
            // optopt is 0 for an unknown long option. Without the first test that 0 would match
            // the first entry that has no short name, and the message would blame --version.
            return e.shortName != 0 && e.shortName == code;
        });
        return it == entries.end() ? nullptr : &*it;
    };

    // getopt_long permutes its argv: it gets copies.
    std::vector<std::string> copies{"lowband-radio"};
    // The name already in front fills argv[0], which getopt skips; without it the first argument
    // would be lost.
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& copy : copies) {
        // These pointers lead into the strings of `copies`, which must not grow or change from
        // here until the parsing is done.
        argv.push_back(copy.data());
    }
    // Ends the array as main's argv ends. argc is taken from `copies`, so it does not count this
    // null.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    opterr = 0; // the messages are ours
    optind = 0; // 0, not 1: glibc starts afresh, forgetting any earlier parse
    for (;;) {
        const int code = ::getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1) {
            break;
        }
        // ':' is a missing value. '?' is an unknown or ambiguous option, or a long one given a
        // value it does not take, as in --pace=3.
        if (code == '?' || code == ':') {
            // For a known option optopt holds its code, so an entry is found and the fault lies in
            // the value. No entry means that the option itself was not recognised.
            const OptionEntry* entry = entryOf(optopt);
            if (entry == nullptr) {
                // An unknown short option leaves its letter in optopt. An unknown long one leaves
                // 0, and its text is then the argument just passed, at optind - 1.
                const std::string given = optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                                      : std::string(argv[optind - 1]);
                // Cuts off a value that was given with "=", so "--foo=3" is reported as "--foo".
                throw UsageError(unknownOptionText(given.substr(0, given.find('='))));
            }
            throw UsageError(entry->displayName() + (code == ':' ? " needs a value" : " takes no value"));
        }
        const OptionEntry* entry = entryOf(code);
        // optarg is null for an option without a value, and a std::string must not be built from a
        // null pointer.
        entry->apply(entry->displayName(), optarg != nullptr ? std::string(optarg) : std::string());
    }
    // The emulator takes no operands.
    if (optind < argc) {
        // Only the first operand is named, even if there are several.
        throw UsageError("unexpected \"" + std::string(argv[static_cast<std::size_t>(optind)]) + "\"");
    }
    // Checked after the loop, so the order in which the two options are given does not matter.
    if (options.faults.echo && options.faults.noise) {
        throw UsageError("--echo and --noise: the line can do only one of them");
    }
    // Byte 5 exists only from six bytes on: --ident "50 4C 42" together with --band-code F5 is
    // refused. Without --ident there is no given length to check.
    if (options.radio.bandCode && options.radio.identification && options.radio.identification->size() < 6) {
        throw UsageError("--band-code: the identification given with --ident has no byte 5");
    }
    return options;
}

// The text is written by hand and nothing in it comes from the table in parse(). A new option, or
// a changed limit or default, has to be entered here as well.
std::string EmulatorOptions::usage() {
    return R"(Usage: lowband-radio [OPTION]...
Emulates the radio on a pseudo-terminal: it answers the read and write
exchanges and test mode of the programming cable as the radio does.

The first line on standard output is the pty's path (for example /dev/pts/4);
open it as the radio's serial port (opening and closing it again is fine). The
emulator runs until SIGINT, SIGTERM or SIGHUP.

Memory:
  --image FILE            start from FILE: a channel data file (1032 bytes) or a
                          bare 1024-byte memory dump; default: a band M1 radio
                          with six channels, M1's test frequencies and alignment
  --save FILE             save the memory as a channel data file (atomically)
                          after every completed write (the frame for block 122),
                          after leaving test mode, and on exit if it changed
  --unit N                stand for radio N of a fleet: the bytes that belong to
                          one radio alone get values of radio N's own (the
                          same for the same N): its alignment 0x3F0-0x3FF and
                          the areas no screen shows (blocks 0-1, the last three
                          bytes of each channel, 0x218-0x28F)
  --alignment HEX         the 16 alignment bytes at 0x3F0-0x3FF, as hexadecimal
                          bytes (after --unit, over its alignment)

Radio:
  --ident HEX             the identification answered to 02, as hexadecimal
                          bytes (default 50 4C 42 34 37 BB 01 00, BB being the
                          band code at memory 0x3D2)
  --band-code HEX         byte 5 of the identification (the band code), for
                          example F5 to provoke a band mismatch
  --service-string S      the string that enters test mode (default LOWBAND)

Line:
  --link PATH             make PATH a symlink to the pty (a stale symlink is
                          replaced); removed on exit
  --pace                  9600 baud both ways: bytes are taken in and sent out
                          no faster than 1.04 ms each
  --split                 send answers one byte at a time, 2 ms apart
  --no-exchange-timeout   keep an exchange the tool has left: by default, after
                          1 s without a byte the radio gives up a read or write
                          exchange (or the wait for the identify request) and
                          waits for a program command, as a radio does

Faults:
  --silent                never answer
  --stop-after-block N    answer the read or write frame for block N, then
                          answer nothing more
  --garbage               answer every frame with random bytes of the right
                          length (never the right answer)
  --seed N                seed of those random bytes and of --noise (default 0)
  --echo                  no radio: every byte received comes straight back, as
                          on a cable that loops back
  --noise                 no radio: every byte received is answered by a random
                          byte that is neither it nor 06, as from a wrong cable
                          or another device
  --wrong-byte-at N[:K]   the answer to the Nth frame received (counting from 1,
                          the program command included) has its byte K (default
                          0, the first; the last if the answer is shorter)
                          inverted
  --hangup-after-block N  once the answer to the frame for block N has been
                          read by the far end, close the pty and exit (status 0)
  --exit-after-write      exit (status 0) once the answer to the frame for
                          block 122 has been read by the far end

Log:
  --log FILE              log every frame received, one line each
  -v, --verbose           log them on standard error (besides any --log FILE)
      Each line is the frame's bytes in hexadecimal, two spaces and a name:
      program, identify request, acknowledge, read block N, write block N,
      service string, key CC PP, channel N, tone T, tone off, tone off pair,
      narrow, value L V -> 0xADDR, value L V refused: key CC not open,
      leave test mode, or ignored (bytes that formed no frame)

  -h, --help              show this text
      --version           show the version
  An option's value follows it or comes after "=" (--image=radio.dat); a long
  option may be shortened to any prefix that names only it (--pace as --pa).

What the radio answers (hexadecimal):
  02 50 52 4F 47 52 41 4D (program)  06, at any time: a new session begins
  02 (identify request)              the identification
  06                                 06; after it, reads and writes:
  52 AH AL 08 (read block)           57 AH AL 08 and the block's 8 bytes
  57 AH AL 08 D0..D7 (write block)   06, the block stored
  the service string                 06, test mode; in test mode:
  4B CC PP, 43 NN, 53 HI LO, 53 FF 53 FF, 6E   06 (key CC PP 02 opens an
                                     adjustment, 43 closes it and goes wide)
  66 VV, 50 VV, 51 VV, 44 VV (f P Q D)   06
  42 VV (B)                          62 4E 06, or 62 4C 06 when VV is above 80
  4D VV, 6D VV (M m)                 47 00 06
      a value sets its alignment byte at once, and is refused (no answer)
      unless its key is open: f 17, P 11, B 16, M m 12, Q 14, D 15; after 6E,
      Q and D set the narrow-band bytes
  52 03 F8 08 (leave test mode)      block 127 as a data frame; session over
A frame whose rest does not come within 500 ms is dropped.

Exit status: 0 after a signal, --exit-after-write or --hangup-after-block;
1 the work failed: the image, the log, the pty or the link cannot be set up,
or the pty or a save fails while running; 2 wrong command line.
)";
}

} // namespace lowband
