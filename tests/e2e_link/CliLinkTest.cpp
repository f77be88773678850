// lowband-cli read and write against lowband-radio on a pseudo-terminal.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "files/ChannelDataFile.h"
#include "radio/ImageTransfer.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"
#include "support/CliRunFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace lowband::testing {
namespace {

class CliLinkTest : public CliRunFixture {
protected:
    CliLinkTest() {
        texts = LanguageTexts::fromFile(IniFile::load(std::filesystem::path(LOWBAND_BIN_DIR) / "english.ini"),
                                        "english");
    }

    LanguageTexts texts;
};

// A memory of the emulator's own kind, with one channel more than its default.
RadioImage radioMemory() {
    return bandM1Memory({"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"}, 0x70);
}

TEST_F(CliLinkTest, ReadSavesTheRadiosMemory) {
    const RadioImage memory = radioMemory();
    ChannelDataFile::save(file("radio.dat"), memory);
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--image", QString::fromStdString(file("radio.dat"))});

    const CliRun r = cli({"read", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("read.dat"))});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(texts.text("MsgoperatingSuccess")), std::string::npos) << r.out;
    // The progress line is the label, one space (the label's own or one added), the block number.
    std::string label = texts.text("ReadProcess");
    if (!label.empty() && label.back() == ' ') {
        label.pop_back();
    }
    EXPECT_NE(r.out.find(label + " 127  [127/128]"), std::string::npos) << r.out;
    EXPECT_EQ(ChannelDataFile::load(file("read.dat")), memory);
}

TEST_F(CliLinkTest, WriteSendsBlocks0To122OfTheBuiltImageOnly) {
    const RadioImage before = radioMemory();
    ChannelDataFile::save(file("radio.dat"), before);
    // What is written: other channels and an alignment area of its own, which must not reach the radio.
    RadioImage written = before;
    ScreenModel screen;
    showImage(written, screen);
    setChannelRow(screen.table, 2, {"37.12500", "38.00000", "67.0", "D023N", "YES", "NO"});
    buildImage(screen, written);
    for (std::size_t a = 123 * 8; a < RadioImage::kSize; ++a) {
        written[a] = 0x00;
    }
    ChannelDataFile::save(file("edited.dat"), written);

    RadioEmulatorProcess radio(LOWBAND_BIN_DIR,
                               {"--image", QString::fromStdString(file("radio.dat")), "--save",
                                QString::fromStdString(file("saved.dat")), "--exit-after-write"});
    const CliRun r = cli({"write", "--port", QString::fromStdString(radio.path()),
                          QString::fromStdString(file("edited.dat"))});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(texts.text("MsgoperatingSuccess")), std::string::npos) << r.out;

    ASSERT_TRUE(runEventLoopUntil([&] { return !radio.running(); }, 5000)) << "the emulator saves and exits";
    const RadioImage saved = ChannelDataFile::load(file("saved.dat"));
    ScreenModel shown;
    RadioImage expected = written;
    showImage(written, shown);
    buildImage(shown, expected);
    for (int k = 0; k < 128; ++k) {
        EXPECT_TRUE(std::ranges::equal(saved.block(k), (k <= 122 ? expected : before).block(k)))
            << "block " << k;
    }
}

TEST_F(CliLinkTest, SilentRadioFailsWithTheNoAnswerText) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--silent"});
    const CliRun r = cli({"read", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("never.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(texts.text("connError")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(radio.path()), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file("never.dat")));
}

TEST_F(CliLinkTest, HangUpMidReadFailsAndSavesNothing) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--hangup-after-block", "40"});
    const CliRun r = cli({"read", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("never.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(texts.text("connError")), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file("never.dat")));
}

TEST_F(CliLinkTest, MissingDeviceIsNamedWithTheCause) {
    const CliRun r =
        cli({"read", "--port", "/dev/lowband-absent", "-o", QString::fromStdString(file("x.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(texts.text("MsgComError")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/dev/lowband-absent: no such device"), std::string::npos) << r.err;
}

TEST_F(CliLinkTest, ReadIntoAMissingFolderStopsBeforeTheRadioIsRead) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {"--silent"});
    const CliRun r = cli({"read", "--port", QString::fromStdString(radio.path()), "-o",
                          QString::fromStdString(file("no-such-folder/read.dat"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no-such-folder"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(texts.text("connError")), std::string::npos) << "no exchange was started";
}

TEST_F(CliLinkTest, PortNamesComeFromThePortsSection) {
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    std::filesystem::create_directories(home.path().toStdString() + "/lowband");
    IniFile settings;
    settings.writeString("ports", "COM2", radio.path());
    settings.save(home.path().toStdString() + "/lowband/setup.ini");

    const CliRun r = cli({"read", "--port", "COM2", "-o", QString::fromStdString(file("read.dat"))});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(file("read.dat")));
}

struct UsageCase {
    const char* name;
    QStringList arguments;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class CliUsageTest : public CliLinkTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, IncompleteCommandsExplainTheirUse) {
    const CliRun r = cli(GetParam().arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: lowband-cli " + GetParam().arguments.front().toStdString()),
              std::string::npos)
        << r.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, CliUsageTest,
                         ::testing::Values(UsageCase{"ReadWithoutFile", {"read", "--port", "COM1"}},
                                           UsageCase{"ReadWithoutPort", {"read", "-o", "x.dat"}},
                                           UsageCase{"WriteWithoutFile", {"write", "--port", "COM1"}},
                                           UsageCase{"WriteWithTwoFiles",
                                                     {"write", "--port", "COM1", "a", "b"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lowband::testing
