// SPDX-License-Identifier: GPL-3.0-or-later
// lowband-cli doctor against lowband-radio on a pseudo-terminal, and against
// paths that are no serial port.
#include "RadioEmulatorProcess.h"
#include "support/CliRunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace lowband::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The report's line of a check, from its verdict to the line's end.
std::string checkLine(const std::string& out, const std::string& check) {
    // A report line has the form "[verdict] Check: finding". The bracket before the name and the
    // colon after it keep the same word inside a finding from matching.
    const std::size_t at = out.find("] " + check + ": ");
    if (at == std::string::npos) {
        // A check that is not in the report gives an empty string, so a HasSubstr expectation
        // fails with a readable message.
        return {};
    }
    // The search goes backwards from the closing bracket to the opening one, so the verdict is
    // part of the result.
    const std::size_t start = out.rfind('[', at);
    // Without a newline after the check, the length is larger than what is left and substr stops
    // at the end of the text.
    return out.substr(start, out.find('\n', at) - start);
}

// How the emulator stands for a line, and what the doctor says of it.
struct LineCase {
    const char* name;
    QStringList arguments;
    // The doctor ends with 0 when the radio answered and with 1 when the line has a problem.
    int exitCode;
    // The beginning of the expected line, verdict included; the report may go on after it.
    const char* lineVerdict;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class DoctorLines : public CliRunFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DoctorLines, TellTheRadioFromSilenceEchoAndNoise) {
    const LineCase& c = GetParam();
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, c.arguments);
    const CliRun r = cli({"doctor", "--port", QString::fromStdString(radio.path())});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    EXPECT_THAT(checkLine(r.out, "Line"), HasSubstr(c.lineVerdict)) << r.out;
    // The device check is ok in all four cases, as only the behaviour of the line differs between
    // them.
    EXPECT_THAT(checkLine(r.out, "Device"),
                HasSubstr("[ok] Device: " + radio.path() + " is a pseudo-terminal"));
    // The emulator holds its own pseudo-terminal: the far end, not another program.
    EXPECT_THAT(checkLine(r.out, "Other programs"), HasSubstr("[ok]"));
}

// In the Echoing case the bytes quoted are the first ones the tool itself sends, which is how an
// echo is told from noise.
INSTANTIATE_TEST_SUITE_P(
    Emulator, DoctorLines,
    ::testing::Values(
        LineCase{"Normal", {}, 0, "[ok] Line: The radio answered and identified itself: band M1"},
        LineCase{"Silent", {"--silent"}, 1, "[problem] Line: The cable answers nothing"},
        LineCase{"Echoing", {"--echo"}, 1, "[problem] Line: Our own bytes come back (02 50 52 4F"},
        LineCase{"Noisy", {"--noise"}, 1, "[problem] Line: Bytes come back that are no reply"}),
    [](const auto& info) { return std::string(info.param.name); });

class DoctorCli : public CliRunFixture {};

TEST_F(DoctorCli, OnAPathThatIsNoSerialPortSaysWhatItIsAndFails) {
    // The text is compared again at the end of the test, to show that the doctor writes nothing
    // into a file given as a port.
    std::ofstream(file("channels.dat")) << "a plain file";
    const CliRun missing = cli({"doctor", "--port", "/nonexistent"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.out, HasSubstr("[problem] Device: /nonexistent does not exist.\n    Fix: "));
    EXPECT_THAT(missing.out, HasSubstr("No radio answers on the ports checked."));

    const CliRun plain = cli({"doctor", "--port", QString::fromStdString(file("channels.dat"))});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_THAT(plain.out, HasSubstr("[problem] Device: " + file("channels.dat") +
                                     " is a regular file, not a serial port.\n    Fix: "));
    // The checks stop at the device: a path that is no serial port gets no verdict on a line.
    EXPECT_THAT(plain.out, Not(HasSubstr("Line:")));
    std::ifstream in(file("channels.dat"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a plain file");
}

TEST_F(DoctorCli, WithNoPortItChecksTheChosenOneAndSaysItHasTheRadio) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    const std::filesystem::path settings = std::filesystem::path(home.path().toStdString()) / "lowband";
    std::filesystem::create_directories(settings);
    // The settings choose both the language and the port, so the command below needs no --port and
    // its report comes in Chinese. The temporary stream closes the file before the tool runs.
    std::ofstream(settings / "setup.ini") << "[setup]\nlanguage=chinese\n[link]\nPort=" << radio.path() << "\n";
    const CliRun r = cli({"doctor"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The port's path stands on a line of its own as the heading, with its checks indented below.
    EXPECT_THAT(r.out, HasSubstr("\n" + radio.path() + "\n  [正常] 设备："));
    EXPECT_THAT(r.out, HasSubstr(radio.path() + " 上有电台应答。\n"));
}

TEST_F(DoctorCli, AReadThatGetsNoReplyPointsToTheDoctor) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--silent"});
    const CliRun r = cli({"read", "-q", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("radio.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    // The pointer to the doctor follows the bracket that closes the cause. It is an error text, so
    // -q does not suppress it.
    EXPECT_THAT(r.err, HasSubstr(") Check Connection... (lowband-cli doctor) can tell why.\n"));

    // A port that cannot be opened gets the same pointer as a radio that stays silent.
    const CliRun closed =
        cli({"read", "-q", "--port", "/nonexistent", "-o", QString::fromStdString(file("radio.dat"))});
    EXPECT_THAT(closed.err, HasSubstr(") Check Connection... (lowband-cli doctor) can tell why.\n"));
}

} // namespace
} // namespace lowband::testing
