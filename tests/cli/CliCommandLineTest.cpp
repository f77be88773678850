// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace lowband {
namespace {

// A command with each kind of option: long only with a value, short and long
// with a value, short and long switches, and one operand that may be left out.
constexpr CliOption kTryOptions[] = {
    {"port", "", "DEVICE", "the device"},
    {"output", "o", "FILE", "the file to write"},
    {"trace", "", "FILE", "the trace"},
    kQuietOption,
    kVerboseOption,
};
// The usage text carries rules the tests lean on: one operand is enough, a third is refused, and
// the text itself is quoted when none comes. The option list has no help entry, yet --help and -h
// must be accepted as the option named help.
const CliCommand kTryCommand{"try", "IN [OUT]", "tries command lines", kTryOptions, nullptr};

using Given = std::vector<std::pair<std::string, std::string>>;

struct AcceptedLine {
    const char* name;
    // The words after the command's name. Neither the program nor "try" is among them, since parse
    // gets the command on its own.
    std::vector<std::string> args;
    Given given; // in the order of the command line
    // Words that start with a dash belong here too once a "--" has been seen, and so does a lone
    // "-".
    std::vector<std::string> operands;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as the struct. Otherwise a failure would show the raw bytes of the row.
void PrintTo(const AcceptedLine& c, std::ostream* out) {
    *out << c.name;
}

class AcceptedCommandLineTest : public ::testing::TestWithParam<AcceptedLine> {};

TEST_P(AcceptedCommandLineTest, GivesEachOptionInOrderAndTheOperands) {
    std::ostringstream err;
    const std::optional<CliCommandLine> line = CliCommandLine::parse(kTryCommand, GetParam().args, err);
    // An empty optional means the line was refused and must not be read through, so the test stops
    // here and shows parse's own message as the reason.
    ASSERT_TRUE(line) << err.str();
    EXPECT_EQ(err.str(), "");
    Given given;
    // Turning the options into pairs lets one comparison check names, values, order and repeats.
    // The name is the long one whatever was typed, so "-o out" gives {"output", "out"}. A switch
    // has an empty value, just as "--port=" has.
    for (const CliCommandLine::GivenOption& option : line->given()) {
        given.emplace_back(option.name, option.value);
    }
    EXPECT_EQ(given, GetParam().given);
    EXPECT_EQ(line->operands(), GetParam().operands);
}

// Letters after one dash are read from left to right until one takes a value. In "-qoout", q is a
// switch and o takes the rest, "out". In "-oqv", o comes first, so "qv" is its value and no switch
// is given. An option still waiting for its value takes the next word as it is, even "--quiet" or
// "--". The lambda puts the row's name into the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, AcceptedCommandLineTest,
    ::testing::Values(
        AcceptedLine{"LongSwitch", {"in", "--quiet"}, {{"quiet", ""}}, {"in"}},
        AcceptedLine{"LongValueAsNextArgument", {"--port", "COM1", "in"}, {{"port", "COM1"}}, {"in"}},
        AcceptedLine{"LongValueAfterEquals", {"--port=COM1", "in"}, {{"port", "COM1"}}, {"in"}},
        AcceptedLine{"ValueKeepsLaterEquals", {"--port=a=b", "in"}, {{"port", "a=b"}}, {"in"}},
        AcceptedLine{"EmptyValueAfterEquals", {"--port=", "in"}, {{"port", ""}}, {"in"}},
        AcceptedLine{
            "NextArgumentIsAValueEvenWithADash", {"in", "--port", "--quiet"}, {{"port", "--quiet"}}, {"in"}},
        AcceptedLine{
            "NextArgumentIsAValueEvenWhenDoubleDash", {"in", "-o", "--"}, {{"output", "--"}}, {"in"}},
        AcceptedLine{"ShortValueAsNextArgument", {"-o", "out", "in"}, {{"output", "out"}}, {"in"}},
        AcceptedLine{"ShortValueGlued", {"-oout", "in"}, {{"output", "out"}}, {"in"}},
        AcceptedLine{"ShortValueAfterEquals", {"-o=out", "in"}, {{"output", "out"}}, {"in"}},
        AcceptedLine{"ShortEmptyValueAfterEquals", {"-o=", "in"}, {{"output", ""}}, {"in"}},
        AcceptedLine{"ShortSwitchesGrouped", {"-qv", "in"}, {{"quiet", ""}, {"verbose", ""}}, {"in"}},
        AcceptedLine{
            "GroupEndsWithAValueOption", {"-qo", "out", "in"}, {{"quiet", ""}, {"output", "out"}}, {"in"}},
        AcceptedLine{"GroupWithGluedValue", {"-qoout", "in"}, {{"quiet", ""}, {"output", "out"}}, {"in"}},
        AcceptedLine{"LettersAfterAValueOptionAreItsValue", {"-oqv", "in"}, {{"output", "qv"}}, {"in"}},
        AcceptedLine{"GluedValueOfSeveralBytes", {"-oé", "in"}, {{"output", "é"}}, {"in"}},
        AcceptedLine{"ShortNameAfterTwoDashes",
                     {"--q", "--o", "out", "in"},
                     {{"quiet", ""}, {"output", "out"}},
                     {"in"}},
        AcceptedLine{"OptionsAndOperandsMixed",
                     {"in", "-q", "out", "--port", "COM1"},
                     {{"quiet", ""}, {"port", "COM1"}},
                     {"in", "out"}},
        AcceptedLine{
            "RepeatedOptionsKeepEveryValueInOrder",
            {"--port", "A", "-q", "--trace=t", "--port=B", "-oX", "--output", "Y", "-q", "--port", "C", "in"},
            {{"port", "A"},
             {"quiet", ""},
             {"trace", "t"},
             {"port", "B"},
             {"output", "X"},
             {"output", "Y"},
             {"quiet", ""},
             {"port", "C"}},
            {"in"}},
        AcceptedLine{
            "DoubleDashEndsTheOptions", {"-q", "--", "-v", "--port"}, {{"quiet", ""}}, {"-v", "--port"}},
        AcceptedLine{"DoubleDashAfterDoubleDashIsAnOperand", {"--", "--", "in"}, {}, {"--", "in"}},
        AcceptedLine{"LoneDashIsAnOperand", {"-", "-q", "-"}, {{"quiet", ""}}, {"-", "-"}},
        // A file name in another encoding than UTF-8 still names its file.
        AcceptedLine{
            "OperandIsKeptByteForByte", {"caf\xE9.dat", "-o", "\xFF"}, {{"output", "\xFF"}}, {"caf\xE9.dat"}},
        AcceptedLine{"EmptyArgumentIsAnOperand", {"", "-q"}, {{"quiet", ""}}, {""}},
        AcceptedLine{"HelpNeedsNoOperands", {"--help"}, {{"help", ""}}, {}},
        AcceptedLine{"HelpTakesAnyOperands", {"a", "-h", "b", "c"}, {{"help", ""}}, {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<AcceptedLine>& info) { return info.param.name; });

// Every row but the one on the missing operand starts with "in", so that an absent operand is not
// what gets reported.
struct RefusedLine {
    const char* name;
    std::vector<std::string> args;
    const char* why; // the sentence between the command's name and where help is
};

void PrintTo(const RefusedLine& c, std::ostream* out) {
    *out << c.name;
}

class RefusedCommandLineTest : public ::testing::TestWithParam<RefusedLine> {};

TEST_P(RefusedCommandLineTest, IsOneLineThatNamesTheFault) {
    std::ostringstream err;
    EXPECT_FALSE(CliCommandLine::parse(kTryCommand, GetParam().args, err));
    // The whole stream is compared, so a second message or a missing line end fails. For the row
    // {"-q"} the text is "lowband-cli try: IN [OUT] is missing. See lowband-cli help try." and a
    // newline.
    EXPECT_EQ(err.str(), std::string("lowband-cli try: ") + GetParam().why + " See lowband-cli help try.\n");
}

// The rows with two faults settle which one is named. An unknown option goes before a value fault
// even when it comes later: "--quiet=1 --colour" names --colour. Of two unknown options the first
// is named, of two value faults the last. In "-quiet" the q is known, so u is the first letter
// refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedCommandLineTest,
    ::testing::Values(
        RefusedLine{"MissingLongValue", {"in", "--port"}, "Missing value after '--port'."},
        RefusedLine{"MissingShortValue", {"in", "-o"}, "Missing value after '-o'."},
        RefusedLine{"MissingValueNamesTheWholeGroup", {"in", "-qo"}, "Missing value after '-qo'."},
        RefusedLine{"ValueOfALongSwitch", {"in", "--quiet=1"}, "Unexpected value after '--quiet'."},
        RefusedLine{"EmptyValueOfALongSwitch", {"in", "--quiet="}, "Unexpected value after '--quiet'."},
        RefusedLine{"ValueOfAShortSwitch", {"in", "-q=1"}, "Unexpected value after '-q'."},
        RefusedLine{"ValueOfAGroupOfSwitches", {"in", "-qv=1"}, "Unexpected value after '-qv'."},
        RefusedLine{"OfTwoValueFaultsTheLastIsNamed",
                    {"in", "--quiet=1", "--verbose=2"},
                    "Unexpected value after '--verbose'."},
        RefusedLine{"MissingValueAfterAnUnexpectedOne",
                    {"in", "--quiet=1", "--port"},
                    "Missing value after '--port'."},
        RefusedLine{"UnknownLongOption", {"in", "--colour"}, "unknown option --colour."},
        RefusedLine{"UnknownLongOptionWithValue", {"in", "--colour=red"}, "unknown option --colour."},
        RefusedLine{"NamesAreCaseSensitive", {"in", "--Quiet"}, "unknown option --Quiet."},
        RefusedLine{"UnknownShortOption", {"in", "-x"}, "unknown option -x."},
        RefusedLine{"UnknownCapitalLetter", {"in", "-Q"}, "unknown option -Q."},
        RefusedLine{"FirstUnknownLetterOfAGroup", {"in", "-qxyo", "out"}, "unknown option -x."},
        RefusedLine{"UnknownLetterBeforeAValueOption", {"in", "-xo"}, "unknown option -x."},
        RefusedLine{"LongNameAfterOneDashIsLetters", {"in", "-quiet"}, "unknown option -u."},
        RefusedLine{"UnknownLetterOfSeveralBytes", {"in", "-é"}, "unknown option -é."},
        RefusedLine{"UnknownLetterAfterTwoDashes", {"in", "--x"}, "unknown option --x."},
        RefusedLine{"NoNameAfterTwoDashes", {"in", "--=x"}, "unknown option --."},
        RefusedLine{"EqualsAsALetter", {"in", "-="}, "unknown option -=."},
        RefusedLine{
            "UnknownOptionBeforeAValueFault", {"in", "--quiet=1", "--colour"}, "unknown option --colour."},
        RefusedLine{"FirstOfTwoUnknownOptions", {"in", "--colour", "-x"}, "unknown option --colour."},
        RefusedLine{"UnknownOptionEvenWithHelp", {"in", "--help", "--colour"}, "unknown option --colour."},
        RefusedLine{"TooManyOperands", {"in", "out", "more"}, "Unexpected \"more\"."},
        RefusedLine{"MissingOperand", {"-q"}, "IN [OUT] is missing."}),
    [](const ::testing::TestParamInfo<RefusedLine>& info) { return info.param.name; });

} // namespace
} // namespace lowband
