// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/EmulatorOptions.h"

#include <gtest/gtest.h>
#include <ostream>

namespace lowband {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks how a list of arguments becomes an EmulatorOptions value, through parseOptions, which
// passes the list on without a program name. Good lines are checked field by field, with the
// radio's identity and the line faults in their own groups, `radio` and `faults`. Bad lines must
// throw a UsageError whose message contains a given piece of text. The last test holds the help
// text against a list of options kept here by hand.
EmulatorOptions parseOptions(std::vector<std::string> arguments) {
    return EmulatorOptions::parse(arguments);
}

TEST(EmulatorOptions, DefaultsAreAPlainRadio) {
    const EmulatorOptions options = parseOptions({});
    // The fields are joined with ||, so a failure says that something was set but not which one;
    // split the line to find out.
    EXPECT_FALSE(options.image || options.save || options.link || options.log || options.unit ||
                 options.alignment);
    EXPECT_FALSE(options.pace || options.split || options.verbose || options.exitAfterWrite || options.help);
    // The one switch that starts out on, which is why its option is spelled as a negative,
    // --no-exchange-timeout.
    EXPECT_TRUE(options.exchangeTimeout);
    EXPECT_EQ(options.radio.serviceString, "LOWBAND");
    EXPECT_FALSE(options.radio.identification || options.radio.bandCode);
    EXPECT_FALSE(options.faults.silent || options.faults.garbage || options.faults.stopAfterBlock ||
                 options.faults.wrongByteAtFrame || options.faults.hangupAfterBlock);
}

TEST(EmulatorOptions, TakesEveryOptionInBothForms) {
    // A value may be the next argument, as in "--image in.dat", or follow an equals sign, as in
    // "--save=out.dat". Both forms are mixed on purpose.
    const EmulatorOptions options = parseOptions({"--image",
                                                  "in.dat",
                                                  "--save=out.dat",
                                                  "--unit=7",
                                                  "--alignment",
                                                  "00112233445566778899AABBCCDDEEFF",
                                                  "--link",
                                                  "/tmp/radio",
                                                  "--log=frames.log",
                                                  "-v",
                                                  "--ident",
                                                  "50 4c:42-3437F40100",
                                                  "--band-code=0xF5",
                                                  "--service-string",
                                                  "ABCDEFG",
                                                  "--pace",
                                                  "--split",
                                                  "--silent",
                                                  "--stop-after-block",
                                                  "5",
                                                  "--garbage",
                                                  "--noise",
                                                  "--seed=9",
                                                  "--wrong-byte-at",
                                                  "3:2",
                                                  "--hangup-after-block=127",
                                                  "--exit-after-write",
                                                  "--no-exchange-timeout"});
    EXPECT_EQ(options.image, "in.dat");
    EXPECT_EQ(options.save, "out.dat");
    EXPECT_EQ(options.unit, 7u);
    // Has to stop the test when the value is absent, because the lines below look inside it.
    ASSERT_TRUE(options.alignment);
    EXPECT_EQ(options.alignment->front(), 0x00);
    EXPECT_EQ(options.alignment->back(), 0xFF);
    EXPECT_EQ(options.link, "/tmp/radio");
    EXPECT_EQ(options.log, "frames.log");
    EXPECT_TRUE(options.verbose && options.pace && options.split && options.exitAfterWrite);
    EXPECT_FALSE(options.exchangeTimeout);
    // Spaces, colons, hyphens and either letter case are accepted between and in the hex digits.
    // Byte 5 stays 0xF4 although --band-code gives 0xF5: the two are kept apart here and not
    // merged by parsing.
    EXPECT_EQ(options.radio.identification, (Bytes{0x50, 0x4C, 0x42, 0x34, 0x37, 0xF4, 0x01, 0x00}));
    EXPECT_EQ(options.radio.bandCode, 0xF5);
    EXPECT_EQ(options.radio.serviceString, "ABCDEFG");
    EXPECT_TRUE(options.faults.silent && options.faults.garbage && options.faults.noise);
    EXPECT_FALSE(options.faults.echo);
    // Parsed on its own because --echo and --noise exclude each other, and the long line above
    // already has --noise.
    EXPECT_TRUE(parseOptions({"--echo"}).faults.echo);
    EXPECT_EQ(options.faults.seed, 9u);
    EXPECT_EQ(options.faults.stopAfterBlock, 5);
    // "3:2" is split at the colon into frame 3 and byte offset 2 within it.
    EXPECT_EQ(options.faults.wrongByteAtFrame, 3);
    EXPECT_EQ(options.faults.wrongByteOffset, 2u);
    EXPECT_EQ(options.faults.hangupAfterBlock, 127);
}

// One refused command line. `named` is searched for within the message, so it may be a fragment
// and the rest of the wording is free to change.
struct BadLine {
    std::vector<std::string> arguments;
    const char* named; // what the message must name
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    // googletest finds PrintTo through the argument's namespace, so it must stay in the same one
    // as BadLine.
    for (const std::string& argument : c.arguments) {
        *os << argument << ' ';
    }
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsRefusedNamingTheOption) {
    try {
        parseOptions(GetParam().arguments);
        // Reached only when parsing did not throw. An exception of another type is not caught
        // below and fails the test too.
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().named), std::string::npos) << error.what();
    }
}

// Some cases sit on a limit: block 128 is one past the last, 127, and "504" leaves half a byte
// over. In "-vx" the v is accepted and only x is named. "--s" could begin --save, --seed, --split
// and others, so it counts as unknown. An identification of two bytes has no byte 5 to hold a band
// code. After "--" even "--split" is a plain argument, and plain arguments are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(BadLine{{"--frobnicate"}, "--frobnicate"},
                      BadLine{{"--image"}, "--image needs a value"},
                      BadLine{{"--pace=1"}, "--pace takes no value"},
                      BadLine{{"-vx"}, "unknown option -x"}, BadLine{{"--s"}, "unknown option --s"},
                      BadLine{{"--ident", "50G1"}, "--ident"}, BadLine{{"--ident", "504"}, "whole bytes"},
                      BadLine{{"--band-code", "F4F5"}, "one byte"},
                      BadLine{{"--stop-after-block", "128"}, "0 to 127"},
                      BadLine{{"--hangup-after-block", "x"}, "--hangup-after-block"},
                      BadLine{{"--wrong-byte-at", "0"}, "--wrong-byte-at"},
                      BadLine{{"--service-string", "LOW BAND"}, "--service-string"},
                      BadLine{{"--ident", "5001", "--band-code", "F5"}, "no byte 5"},
                      BadLine{{"--echo", "--noise"}, "only one of them"},
                      BadLine{{"--alignment", "00 11"}, "must be 16 bytes"},
                      BadLine{{"--unit", "-1"}, "--unit"}, BadLine{{"radio.dat"}, "unexpected \"radio.dat\""},
                      BadLine{{"--pace", "--", "--split"}, "unexpected \"--split\""}));

TEST(EmulatorOptions, DoubleDashEndsTheOptions) {
    // Nothing follows the "--", so the line is accepted; the table above has the case where
    // something does.
    EXPECT_TRUE(parseOptions({"--pace", "--"}).pace);
}

TEST(EmulatorOptions, TakesAnOptionByAnyPrefixThatNamesOnlyIt) {
    // "--pa" fits only --pace, "--sa" only --save and "--exit" only --exit-after-write. A new
    // option that begins the same way would make these ambiguous and break the test.
    const EmulatorOptions options = parseOptions({"--pa", "--sa=out.dat", "--exit"});
    EXPECT_TRUE(options.pace && options.exitAfterWrite);
    EXPECT_EQ(options.save, "out.dat");
}

TEST(EmulatorOptions, HelpAndVersion) {
    EXPECT_TRUE(parseOptions({"-h"}).help);
    EXPECT_TRUE(parseOptions({"--help"}).help);
    EXPECT_TRUE(parseOptions({"--version"}).version);
}

TEST(EmulatorOptions, TheHelpTextNamesEveryOption) {
    const std::string usage = EmulatorOptions::usage();
    // A new option is not noticed by itself: add it here as well. "Exit status" is no option but a
    // part of the text that must also stay.
    for (const char* option : {"--image",
                               "--save",
                               "--unit",
                               "--alignment",
                               "--link",
                               "--log",
                               "--verbose",
                               "--ident",
                               "--band-code",
                               "--service-string",
                               "--pace",
                               "--split",
                               "--silent",
                               "--stop-after-block",
                               "--garbage",
                               "--echo",
                               "--noise",
                               "--seed",
                               "--wrong-byte-at",
                               "--hangup-after-block",
                               "--exit-after-write",
                               "--no-exchange-timeout",
                               "--help",
                               "--version",
                               "Exit status"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

} // namespace
} // namespace lowband
