// SPDX-License-Identifier: GPL-3.0-or-later
// lowband-cli align keeps its session as a service record, against
// lowband-radio on a pseudo-terminal; lowband-cli service shows and prints it.
#include "e2e_link/RadioEmulatorProcess.h"
#include "files/ChannelDataFile.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"
#include "settings/SafeFileReader.h"
#include "support/CliRunner.h"
#include "testmode/AlignmentExchanges.h"
#include "testmode/ServiceRecordJson.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace lowband {
namespace {

using ::testing::HasSubstr;
using testing::RadioEmulatorProcess;

// home and dir are separate temporary folders made anew for each test. The programs run in dir,
// which also takes the radio images and the PDF, while the records land under home. That keeps one
// test's records out of the other's counts and comparisons.
class ServiceRecordEndToEnd : public ::testing::Test {
protected:
    // lowband-cli with a data home of its own, where the records go.
    testing::CliRun cli(const std::vector<std::string>& arguments) const {
        QProcessEnvironment environment;
        // serviceFolder() is built from the same dataHome(), so the path given here and the one
        // the tests look in change together.
        environment.insert("XDG_DATA_HOME", QString::fromStdString(dataHome()));
        return testing::runProgram(LOWBAND_BIN_DIR "/lowband-cli", arguments, dir.path().toStdString(),
                                   home.path().toStdString(), environment);
    }
    std::string file(const char* name) const {
        return (std::filesystem::path(dir.path().toStdString()) / name);
    }
    std::string dataHome() const { return home.path().toStdString() + "/data"; }
    // The path is only computed. It must not be created here, because one test checks that a
    // session run with --no-record leaves no such folder.
    std::filesystem::path serviceFolder() const {
        return std::filesystem::path(dataHome()) / "lowband" / "service";
    }

    QTemporaryDir home;
    QTemporaryDir dir;
};

TEST_F(ServiceRecordEndToEnd, AlignRecordsTwoAdjustmentsAndTheReportPrintsThem) {
    // The emulator saves its memory to radio.dat, which later gives the alignment bytes as the
    // radio itself holds them, independent of the record.
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--save", QString::fromStdString(file("radio.dat"))});
    const std::string port = radio.path();
    // This image is the baseline: the entry values in the record and the first number of the
    // report rows are both checked against it.
    ASSERT_EQ(cli({"read", "--port", port, "-q", "-o", file("before.dat")}).exitCode, 0);
    const RadioImage before = ChannelDataFile::load(file("before.dat"));

    // One session mixes a relative change (item 1, three steps up) with an absolute one (item 5,
    // set to 40), so both ways of adjusting must reach the same record.
    const testing::CliRun aligned = cli({"align", "--port", port, "-q", "--item", "1", "--step", "3",
                                         "--item", "5", "--value", "40", "--note", "WO-17 weak transmit"});
    ASSERT_EQ(aligned.exitCode, 0) << aligned.err;
    // The match points into aligned.out, which therefore has to outlive it; id below is a copy of
    // its own.
    std::smatch idMatch;
    ASSERT_TRUE(std::regex_search(aligned.out, idMatch, std::regex("service record: (\\S+)\n")))
        << aligned.out;
    const std::string id = idMatch[1];
    // The emulator is stopped before its file is loaded, so the image is not read while the
    // process could still be writing it.
    radio.stop();
    const RadioImage after = ChannelDataFile::load(file("radio.dat"));

    const std::vector<std::uint8_t> bytes =
        SafeFileReader::readWhole(serviceFolder() / (id + ".json"), 1 << 20);
    std::string problem;
    // The result is empty when the record cannot be read, and problem then carries the reason, so
    // it has to be asserted before it is dereferenced.
    const std::optional<ServiceSession> session =
        readServiceRecordJson(std::string(bytes.begin(), bytes.end()), problem);
    ASSERT_TRUE(session) << problem;
    // The whole alignment area of 16 bytes is compared, which also catches a byte that changed
    // without belonging to item 1 or item 5.
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(session->entryAlignment[i], before[RadioImage::kAlignmentAddress + i]) << i;
        EXPECT_EQ(session->finalAlignment[i], after[RadioImage::kAlignmentAddress + i]) << i;
    }
    ASSERT_EQ(session->stores.size(), 2u);
    EXPECT_EQ(session->stores[0].item, 1);
    // Item 1 keeps its value at offset 3 of the alignment area. shown() turns the stored byte into
    // the number on display, and the three steps are added to that number, not to the byte.
    EXPECT_EQ(session->stores[0].shown, adjustItemOf(1).shown(before[RadioImage::kAlignmentAddress + 3]) + 3);
    EXPECT_EQ(session->stores[1].item, 5);
    EXPECT_EQ(session->stores[1].shown, 40);
    // For item 5 the stored byte and the shown number are both 40.
    EXPECT_EQ(after[RadioImage::kAlignmentAddress + adjustItemOf(5).valueIndex], 40);
    EXPECT_EQ(session->choices.size(), 2u);
    EXPECT_TRUE(session->ended);
    EXPECT_EQ(session->port, port);
    EXPECT_EQ(session->note, "WO-17 weak transmit");

    // The fingerprint comes from the record just parsed, so the listing is filtered by what was
    // really stored.
    const testing::CliRun listed = cli({"service", "list", "--radio", session->fingerprint});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr(id));

    ASSERT_EQ(cli({"service", "print", id, "--pdf", file("report.pdf")}).exitCode, 0);
    // The dash sends the extracted text to standard output, where the test reads it.
    const testing::CliRun text = testing::runProgram("/usr/bin/pdftotext", {file("report.pdf"), "-"},
                                                     dir.path().toStdString(), home.path().toStdString());
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const LanguageTexts english =
        LanguageTexts::fromFile(IniFile::load(LOWBAND_SOURCE_DIR "/lang/english.ini"), "english");
    // Unchanged items must have a row as well, with the same number twice. A row is label, entry
    // value, final value; the gaps are matched as \s+ because the extracted text does not keep a
    // fixed column spacing. Item 5's row, for example, has 40 as its second number.
    for (int item = 0; item < kAdjustItemCount; ++item) {
        const AdjustItemInfo& info = adjustItemOf(item);
        const std::size_t address = RadioImage::kAlignmentAddress + static_cast<std::size_t>(info.valueIndex);
        const std::string row = english.text(info.textKey) + "\\s+" +
                                std::to_string(info.shown(before[address])) + "\\s+" +
                                std::to_string(info.shown(after[address]));
        EXPECT_TRUE(std::regex_search(text.out, std::regex(row))) << row << "\n" << text.out;
    }
    EXPECT_THAT(text.out, HasSubstr("WO-17 weak transmit"));
}

TEST_F(ServiceRecordEndToEnd, NoRecordKeepsNothingAndTheNextEntryIsComparedWithTheLastRecord) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    const std::string port = radio.path();
    // Showing an item without recording must not even create the folder, so this run has to come
    // before those that do record.
    const testing::CliRun unrecorded =
        cli({"align", "--port", port, "-q", "--item", "0", "--show", "--no-record"});
    ASSERT_EQ(unrecorded.exitCode, 0) << unrecorded.err;
    EXPECT_FALSE(std::filesystem::exists(serviceFolder()));

    // This is the first recorded session; its final values are what the next entry is compared
    // with.
    ASSERT_EQ(cli({"align", "--port", port, "-q", "--item", "0", "--step", "1"}).exitCode, 0);
    const testing::CliRun next = cli({"align", "--port", port, "-q", "--item", "0", "--show"});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_THAT(next.out, HasSubstr("Last aligned here on ")) << next.out;
    EXPECT_THAT(next.out, HasSubstr("every value is as that record left it")) << next.out;
    // The step and the later --show each left a record, which makes two: a session that changes
    // nothing is recorded too. The empty braces stand for the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(serviceFolder()), {}), 2);
}

} // namespace
} // namespace lowband
