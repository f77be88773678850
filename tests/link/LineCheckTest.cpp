// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LineCheck.h"

#include "ExchangeFixture.h"
#include "support/TextMessagePrint.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace lowband::testing {
namespace {

// Checks what the line check makes of whatever is on the far end of a serial port. The check opens
// the port, sends the program command and, after an acknowledge, the identify request; its outcome
// arrives through onEnded, and lineCheckResult turns that into a verdict, a finding and perhaps a
// fix. The table of cases replaces the radio model's answers and runs the conversation on the
// virtual clock. The tests after it build results by hand, measure the time limit, and let the
// line or the opening of the port fail.
const Bytes kProgramCommand{0x02, 0x50, 0x52, 0x4F, 0x47, 0x52, 0x41, 0x4D};

// How the far end answers the program command (frame 0) and the identify request (frame 1).
struct LineCase {
    const char* name;
    std::optional<RadioModel::Answer> program; // unset: the radio's own answer
    std::optional<RadioModel::Answer> identify;
    LineCheck::Outcome outcome;
    Verdict verdict;
    const char* findingKey;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

// A line check on the scripted line, run to its end.
class LineCheckFixture : public ExchangeFixture {
protected:
    // The callback has to be set before start, because the outcome is delivered through it alone.
    // An empty return means the check never reported an end, so callers assert the result before
    // they read it.
    std::optional<LineCheck::Result> run() {
        std::optional<LineCheck::Result> result;
        line.onEnded = [&](const LineCheck::Result& r) { result = r; };
        SerialOpenError error;
        EXPECT_TRUE(line.start("/dev/ttyUSB0", error));
        clock.runUntilIdle();
        return result;
    }

    // Built after clock and serial, which belong to the base class.
    LineCheck line{clock, serial};
};

class LineChecks : public LineCheckFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineChecks, TellWhatAnswersAndGoNoFurtherThanTheIdentification) {
    const LineCase& c = GetParam();
    // Called with the number of the tool's frame; returning usual leaves the radio's own answer in
    // place.
    radio.alter = [&c](int frame, const Bytes&, RadioModel::Answer usual) {
        if (frame == 0 && c.program) {
            return *c.program;
        }
        if (frame == 1 && c.identify) {
            return *c.identify;
        }
        return usual;
    };
    const std::optional<LineCheck::Result> result = run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, c.outcome);
    const CheckResult check = lineCheckResult(*result);
    EXPECT_EQ(check.verdict, c.verdict);
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].key(), c.findingKey);
    // A fix is expected exactly when the verdict is Problem, so Ok and CannotTell come without
    // one.
    EXPECT_EQ(check.fix.empty(), c.verdict != Verdict::Problem);
    // The identify request follows the radio's acknowledge only; nothing follows the identification.
    const std::vector<Bytes> sent =
        c.program ? std::vector<Bytes>{kProgramCommand} : std::vector<Bytes>{kProgramCommand, {0x02}};
    // With a replaced program answer only one frame may have been sent. That holds for
    // EchoThenAcknowledge too, although its last byte is the acknowledge 06.
    EXPECT_EQ(radio.fromTool(), sent);
    // Whatever the outcome, the check must have closed the port and stopped by the time it
    // reports.
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(line.running());
}

const Bytes kM3Identification{0x50, 0x31, 0x32, 0x33, 0x34, 0xF6, 0x36, 0x37};
// This one and the next differ in the first byte alone, so that byte decides between
// NoIdentification and IdentifiedFF.
const Bytes kWrongIdentification{0x41, 1, 2, 3, 4, 5, 6, 7};
const Bytes kFFIdentification{0xFF, 1, 2, 3, 4, 5, 6, 7};

const Bytes kEcho = kProgramCommand;
const Bytes kEchoThenAcknowledge{0x02, 0x50, 0x52, 0x4F, 0x47, 0x52, 0x41, 0x4D, 0x06};
using Outcome = LineCheck::Outcome;
// Not the same as {} in the table below: {} keeps the radio's own answer, while this replaces it
// with silence.
const RadioModel::Answer kNothing;

// The first three bytes of the command coming back already count as an echo, but a lone 02 is
// noise, although the command starts with it too.
const LineCase kLineCases[] = {
    {"Radio", {}, kM3Identification, Outcome::Identified, Verdict::Ok, "DoctorIdentified"},
    {"Silent", kNothing, {}, Outcome::NoAnswer, Verdict::Problem, "DoctorNoAnswer"},
    {"Echo", kEcho, {}, Outcome::Echo, Verdict::Problem, "DoctorEcho"},
    {"EchoThenAcknowledge", kEchoThenAcknowledge, {}, Outcome::Echo, Verdict::Problem, "DoctorEcho"},
    {"HalfAnEcho", Bytes{0x02, 0x50, 0x52}, {}, Outcome::Echo, Verdict::Problem, "DoctorEcho"},
    {"Noise", Bytes{0x13, 0x37, 0xC0}, {}, Outcome::Noise, Verdict::Problem, "DoctorNoise"},
    {"LoneStartByte", Bytes{0x02}, {}, Outcome::Noise, Verdict::Problem, "DoctorNoise"},
    {"NoIdentification", {}, kNothing, Outcome::NoIdentification, Verdict::Problem, "DoctorNoIdentification"},
    {"WrongIdentification",
     {},
     kWrongIdentification,
     Outcome::NoIdentification,
     Verdict::Problem,
     "DoctorNoIdentification"},
    {"IdentificationFF",
     {},
     kFFIdentification,
     Outcome::IdentifiedFF,
     Verdict::CannotTell,
     "DoctorIdentifiedFF"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineChecks, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineCheckResults, TheIdentificationNamesTheBandOrItsCode) {
    LineCheck::Result result;
    result.outcome = LineCheck::Outcome::Identified;
    result.received = kM3Identification;
    EXPECT_EQ(lineCheckResult(result).findings[0], TextMessage::of("DoctorIdentified", "M3:43-46.9875 MHz"));
    // Index 5 holds the band code. F6 has a band name to show; 42 has none, so the code itself is
    // shown in hexadecimal.
    result.received[5] = 0x42;
    EXPECT_EQ(lineCheckResult(result).findings[0], TextMessage::of("DoctorIdentified", "42"));
}

TEST(LineCheckResults, WhatCameBackIsShownAsBytes) {
    LineCheck::Result result;
    result.outcome = LineCheck::Outcome::Noise;
    result.received = {0x13, 0x37, 0xC0};
    EXPECT_EQ(lineCheckResult(result).findings[0], TextMessage::of("DoctorNoise", "13 37 C0"));
}

using LineCheckTimes = LineCheckFixture;

TEST_F(LineCheckTimes, NothingAtAllGivesUpAfterTheTimeOutOfARead) {
    radio.answerFrame(0, std::nullopt);
    const std::optional<LineCheck::Result> result = run();
    ASSERT_TRUE(result);
    // 241 polls of 9 ms after the frame has left.
    EXPECT_GE(clock.nowMicroseconds(), 241 * 9'000);
    // The lower bound is 241 * 9 ms = 2169 ms. The upper one allows one more poll and 20 ms, 2198
    // ms in all, which leaves room for the 8 ms that the command takes to send.
    EXPECT_LT(clock.nowMicroseconds(), 242 * 9'000 + 20'000);
}

TEST_F(LineCheckTimes, ALineThatFailsIsAProblemNamingTheCause) {
    radio.failLineAt(0, "Input/output error");
    const std::optional<LineCheck::Result> result = run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, LineCheck::Outcome::LineFailed);
    // The cause is the system's own wording and not a message key, so it is passed as plain text.
    EXPECT_EQ(lineCheckResult(*result).findings[0],
              TextMessage::of("DoctorLineFailed", TextMessage::plain("Input/output error")));
}

TEST_F(LineCheckTimes, APortThatCannotBeOpenedGetsTheFixForItsCause) {
    serial.openSucceeds = false;
    serial.openError = {SerialOpenError::Kind::InUse, "/dev/ttyUSB0",
                        TextMessage::of("SerialInUse", "/dev/ttyUSB0")};
    SerialOpenError error;
    // The failure comes back from start itself, through its result and the error, so run, which
    // expects start to succeed, cannot be used here.
    EXPECT_FALSE(line.start("/dev/ttyUSB0", error));
    const CheckResult check = lineOpenFailure(error);
    EXPECT_EQ(check.verdict, Verdict::Problem);
    // The cause is nested whole inside the finding, while the fix below is the one for the error's
    // kind, InUse.
    EXPECT_EQ(check.findings[0],
              TextMessage::of("DoctorCannotOpen", TextMessage::of("SerialInUse", "/dev/ttyUSB0")));
    EXPECT_EQ(check.fix, TextMessage::of("DoctorFixInUse"));
}

} // namespace
} // namespace lowband::testing
