// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CliRunner.h"
#include "support/TestFolder.h"

#include "files/ChannelDataFile.h"
#include "radio/RadioImage.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::runCli;

// Each test drives the built program through files in the folder and judges it by its exit code,
// its two output streams and the bytes it leaves behind. Inside namespace lowband a bare testing
// means lowband::testing, so GoogleTest's own names need the leading colons.
class CliTest : public ::testing::Test {
protected:
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // Binary mode keeps the bytes as they are, and an existing file is overwritten. The stream
        // closes when the method returns, so the content is written out before a following run()
        // starts the program.
        std::ofstream out(folder.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> readBytes(const std::string& name) const {
        std::ifstream in(folder.path() / name, std::ios::binary);
        // A file that cannot be opened gives an empty vector, not an error. Tests that index into
        // the result therefore first ASSERT that the command which wrote the file succeeded.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The folder is the run's home as well: no setup.ini of the user's applies.
    testing::CliRun run(const std::vector<std::string>& args) const {
        // The folder is the working directory too, so plain names in args reach the same files as
        // writeBytes and readBytes.
        return runCli(args, folder.path(), folder.path());
    }

    testing::TestFolder folder{"lowband-cli"};
};

// The texts of a language file the built lowband-cli ships beside it.
LanguageTexts shippedTexts(const std::string& language) {
    // Tests take the expected wording from here by key, so a reworded language file does not break
    // them, while a renamed key does.
    return LanguageTexts::fromFile(IniFile::load(fs::path(LOWBAND_BIN_DIR) / (language + ".ini")), language);
}

// A dump as a radio on band M3 might hold it: two channels, settings, and
// bytes elsewhere that no screen shows.
std::vector<std::uint8_t> craftedDump() {
    // The dump starts out as all FF, and a channel left that way is shown as empty. Channel n lies
    // at n * 0x10, which puts channel 1 at 0x010 and channel 16 at 0x100.
    std::vector<std::uint8_t> dump(RadioImage::kSize, 0xFF);
    // Must be shown as 36.50000 receive and 36.50500 transmit, with tones 67.0 and D754I, busy
    // lock on and beat shift off. A change here needs the same change in the import test.
    const std::vector<std::uint8_t> channel1 = {0x00, 0x00, 0x65, 0x03, 0x00, 0x05, 0x65, 0x03,
                                                0x70, 0x06, 0x54, 0xC7, 0xFA, 0x01, 0x01, 0xFF};
    // The counterpart of channel 1: no transmit frequency, receive tone off, a DCS tone that is
    // not inverted, and the two flags the other way round. Being the last channel, it also covers
    // the end of the table.
    const std::vector<std::uint8_t> channel16 = {0x00, 0x00, 0x00, 0x15, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0x23, 0x80, 0xFD, 0x01, 0x01, 0xFF};
    std::copy(channel1.begin(), channel1.end(), dump.begin() + 0x010);
    std::copy(channel16.begin(), channel16.end(), dump.begin() + 0x100);
    // The second byte, at 0x3C1, is the squelch level 9. The last four bytes appear in no output;
    // they are there to show that import, export and set carry them along.
    const std::vector<std::uint8_t> settings = {0x01, 0x09, 0x00, 0x0A, 0x12, 0x34, 0x56, 0x78};
    std::copy(settings.begin(), settings.end(), dump.begin() + 0x3C0);
    // This is the band code that show prints as F6 and names M3.
    dump[0x3D2] = 0xF6;
    // An alignment byte that differs from the FF around it, so a lost or shifted value would be
    // noticed.
    dump[0x3F3] = 0x42;
    return dump;
}

// The settings of CraftedDump as show prints them, with the items of the beep,
// monitor, battery-save and wide/narrow lists in the wording of `texts`.
std::string craftedSettingsText(const LanguageTexts& texts) {
    // Names are padded to twelve columns and indexes to two, followed by a space. The leading line
    // feed ties the match to the start of a line. For beep and batterySave index 0 is the enabled
    // state, so batterySave 1 reads as disabled. The bandwidth index 1 comes from channel 16,
    // which is narrow.
    return "\ntimeOut     10 300s\nbeep        0  " + texts.text("MEnable") +
           "\nsquelch     9  9\nmonitor     0  " + texts.text("MJT1") + "\nbatterySave 1  " +
           texts.text("MDisable") + "\nbandwidth   1  " + texts.text("MNarrow") + "\n";
}

// The document show --json printed; fails the test when it is none.
QJsonObject shownJson(const testing::CliRun& shown) {
    // These checks are EXPECT because ASSERT returns without a value and cannot be used in a
    // function that has a result. If parsing fails, the returned object is empty, so the caller's
    // comparisons fail too instead of crashing.
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(shown.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << shown.out;
    EXPECT_EQ(document.object().value("format").toString(), "lowband-channels/1");
    return document.object();
}

// Channels count from 1 and the array from 0, so channel 16 is element 15. Empty channels keep
// their element, which is what makes this lookup valid. A missing list or element ends as an empty
// object and fails the comparison.
QJsonObject channelOf(const QJsonObject& document, int ch) {
    return document.value("channels").toArray().at(ch - 1).toObject();
}

// Index and text are compared together, so a right index with the wrong wording still fails.
QJsonObject setting(int index, const std::string& text) {
    return {{"index", index}, {"text", QString::fromStdString(text)}};
}

// The value changes its JSON type with the kind of tone: a number for ctcss, such as 67.0, a
// string for dcs, so that "023" keeps its leading zero, and null for off.
QJsonValue tone(const char* type, const QJsonValue& value, bool inverted = false) {
    return QJsonObject{{"type", type}, {"value", value}, {"inverted", inverted}};
}

// Holds the same indexes and texts as craftedSettingsText, so both output forms are measured
// against the same values. Keep the two in step when the settings bytes of craftedDump change.
QJsonObject craftedSettingsJson(const LanguageTexts& texts) {
    return {{"timeOut", setting(10, "300s")},
            {"beep", setting(0, texts.text("MEnable"))},
            {"squelch", setting(9, "9")},
            {"monitor", setting(0, texts.text("MJT1"))},
            {"batterySave", setting(1, texts.text("MDisable"))},
            {"bandwidth", setting(1, texts.text("MNarrow"))}};
}

// Text and JSON are both produced from the one imported file, so a difference between them points
// to the printing and not to the import.
TEST_F(CliTest, ImportRawThenShowPrintsWhatTheBytesMean) {
    writeBytes("dump.bin", craftedDump());
    const auto imported = run({"import-raw", "dump.bin", "-o", "radio.dat"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // The length is part of the format: the error cases drop one byte and expect the resulting
    // 1031 bytes to be refused.
    EXPECT_EQ(readBytes("radio.dat").size(), 1032u);

    const auto text = run({"show", "radio.dat"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The index counts from 0 and the band names from 1, so index 2 goes with M3.
    EXPECT_THAT(text.out, HasSubstr("Band: 2 M3:43-46.9875 MHz (band code F6)\n"));
    // The match runs on through the line of channel 2, whose bare number shows that nothing else
    // is printed for an empty channel.
    EXPECT_THAT(text.out, HasSubstr("\n01  36.50000   36.50500   67.0    D754I   YES   NO\n02\n"));
    EXPECT_THAT(text.out, HasSubstr("\n16  150.00000             OFF     D023N   NO    YES\n"));
    // No setup.ini names a language: the items are in English.
    const LanguageTexts english = shippedTexts("english");
    // A text that is not found comes back as its own key. Without this guard a missing language
    // file would only show up as a puzzling mismatch in the checks below.
    ASSERT_NE(english.text("MNarrow"), "MNarrow") << "english.ini was not found beside lowband-cli";
    EXPECT_THAT(text.out, HasSubstr(craftedSettingsText(english)));
    // Warnings go to this stream, so it must stay empty when the language file is found.
    EXPECT_EQ(text.err, "");

    const QJsonObject json = shownJson(run({"show", "radio.dat", "--json"}));
    EXPECT_EQ(json.value("band").toObject(),
              (QJsonObject{{"code", "F6"}, {"index", 2}, {"name", "M3"}, {"text", "M3:43-46.9875 MHz"}}));
    // Whole objects are compared, so a key that is added, dropped or renamed fails the test as
    // surely as a wrong value.
    EXPECT_EQ(channelOf(json, 1), (QJsonObject{{"ch", 1},
                                               {"rx", "36.50000"},
                                               {"tx", "36.50500"},
                                               {"rxTone", tone("ctcss", 67.0)},
                                               {"txTone", tone("dcs", "754", true)},
                                               {"busyLock", true},
                                               {"beatShift", false}}));
    // An empty channel has null for both flags and both tones. False or an "off" tone would claim
    // a setting that the channel does not have.
    EXPECT_EQ(channelOf(json, 2), (QJsonObject{{"ch", 2},
                                               {"rx", QJsonValue::Null},
                                               {"tx", QJsonValue::Null},
                                               {"rxTone", QJsonValue::Null},
                                               {"txTone", QJsonValue::Null},
                                               {"busyLock", QJsonValue::Null},
                                               {"beatShift", QJsonValue::Null}}));
    // Here the receive tone is an object of type "off", not null, because the channel is in use.
    // Only the unset transmit frequency is null.
    EXPECT_EQ(channelOf(json, 16), (QJsonObject{{"ch", 16},
                                                {"rx", "150.00000"},
                                                {"tx", QJsonValue::Null},
                                                {"rxTone", tone("off", QJsonValue::Null)},
                                                {"txTone", tone("dcs", "023")},
                                                {"busyLock", false},
                                                {"beatShift", true}}));
    EXPECT_EQ(json.value("settings").toObject(), craftedSettingsJson(english));
    // The dump's bytes FF everywhere else: every test channel free, alignment bytes FF but 3F3.
    EXPECT_EQ(json.value("testFrequencies").toArray().at(0).toObject(),
              (QJsonObject{{"ch", 1}, {"rx", QJsonValue::Null}, {"tx", QJsonValue::Null}}));
    EXPECT_EQ(json.value("alignment").toArray().at(3).toObject(), (QJsonObject{{"address", "3F3"},
                                                                               {"value", 0x42},
                                                                               {"adjustment", "RF"},
                                                                               {"name", "RF power"},
                                                                               {"shown", 0x42}}));
    // Entry 0 holds FF, so it is shown as 255 - 255 = 0, while entry 3 above is shown as its plain
    // byte 0x42. Together they cover both ways of showing an alignment value.
    EXPECT_EQ(json.value("alignment").toArray().at(0).toObject().value("shown"), 0)
        << "shown as 255 - the byte";
}

// One way to choose the language: what setup.ini says, what the command line adds, and which
// language must win. An empty option list leaves the choice to setup.ini.
struct LanguageCase {
    const char* name;
    const char* setupLanguage; // language of setup.ini; none when null
    std::vector<std::string> option;
    const char* shownLanguage;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the folder and the helpers from CliTest and adds only the parameter, so each case runs the
// same steps.
class ShowLanguageTest : public CliTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ShowLanguageTest, ShowsTheItemsInTheChosenLanguage) {
    writeBytes("dump.bin", craftedDump());
    ASSERT_EQ(run({"import-raw", "dump.bin", "-o", "radio.dat"}).exitCode, 0);
    if (GetParam().setupLanguage != nullptr) {
        // The program finds setup.ini in the lowband directory below its home, which is this
        // folder. The directory must exist before save() writes into it.
        fs::create_directories(folder.path() / "lowband");
        IniFile setup;
        setup.writeString("setup", "language", GetParam().setupLanguage);
        setup.save(folder.path() / "lowband" / "setup.ini");
    }
    const LanguageTexts shown = shippedTexts(GetParam().shownLanguage);
    // The comparison is with a std::string so that it looks at the characters and not at the
    // pointers.
    const LanguageTexts other =
        shippedTexts(GetParam().shownLanguage == std::string("english") ? "chinese" : "english");
    // If both languages had the same text, the test would pass whichever one was shown. It also
    // stops here when neither file is found, since both lookups then give back the key.
    ASSERT_NE(shown.text("MJT1"), other.text("MJT1")) << "the two languages must differ for this test";

    std::vector<std::string> args = {"show", "radio.dat"};
    args.insert(args.end(), GetParam().option.begin(), GetParam().option.end());
    const auto text = run(args);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr(craftedSettingsText(shown)));
    EXPECT_EQ(text.err, "");

    // The same arguments are used again with --json added, so the language choice is checked for
    // both output forms.
    args.push_back("--json");
    EXPECT_EQ(shownJson(run(args)).value("settings").toObject(), craftedSettingsJson(shown));
}

// OptionBeforeSetup is the case that sets the two sources against each other: setup.ini says
// chinese, the option says english, and english must be shown. The name of a case becomes part of
// the test name, so it must be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Choices, ShowLanguageTest,
    ::testing::Values(LanguageCase{"OptionChinese", nullptr, {"--language", "chinese"}, "chinese"},
                      LanguageCase{"SetupChinese", "chinese", {}, "chinese"},
                      LanguageCase{"OptionBeforeSetup", "chinese", {"--language", "english"}, "english"},
                      LanguageCase{"SetupEnglish", "english", {}, "english"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

// An unknown language is a warning and not a failure: the exit code stays 0 and all items are
// still shown.
TEST_F(CliTest, ShowInAnUnknownLanguageWarnsAndShowsTheBuiltInEnglish) {
    writeBytes("dump.bin", craftedDump());
    ASSERT_EQ(run({"import-raw", "dump.bin", "-o", "radio.dat"}).exitCode, 0);
    const auto text = run({"show", "radio.dat", "--language", "klingon"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The words are spelled out here because they come from the program itself and not from a
    // language file. Rewording the built-in texts means changing this test.
    EXPECT_THAT(
        text.out,
        HasSubstr("\ntimeOut     10 300s\nbeep        0  On\nsquelch     9  9\nmonitor     0  Monitor 1\n"
                  "batterySave 1  Off\nbandwidth   1  Narrow\n"));
    // The path is normalized for the comparison, since the message names the directory without any
    // "." or ".." steps that LOWBAND_BIN_DIR may contain.
    EXPECT_THAT(text.err, HasSubstr("lowband-cli show: warning: No language file \"klingon.ini\" in " +
                                    fs::path(LOWBAND_BIN_DIR).lexically_normal().string()));

    const auto json = run({"show", "radio.dat", "--json", "--language", "klingon"});
    EXPECT_EQ(shownJson(json).value("settings").toObject().value("monitor").toObject(),
              setting(0, "Monitor 1"));
    // The warning must stay on standard error in this form too. On standard output it would spoil
    // the JSON that shownJson has just parsed.
    EXPECT_THAT(json.err, HasSubstr("No language file \"klingon.ini\""));
}

// Compares the complete dump, so bytes that no command shows must also survive the way into the
// data file and back.
TEST_F(CliTest, ExportRawGivesBackTheImportedBytes) {
    writeBytes("dump.bin", craftedDump());
    ASSERT_EQ(run({"import-raw", "dump.bin", "-o", "radio.dat"}).exitCode, 0);
    const auto exported = run({"export-raw", "radio.dat", "-o", "again.bin"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(readBytes("again.bin"), craftedDump());
}

// Order matters in these arguments: --rx, --tx, the tones, --busy and --shift apply to the
// --channel before them, while --tot and the options after it concern the whole radio. YES and yes
// are both used to show that case does not matter.
TEST_F(CliTest, SetThenShowRoundTripsTheEdits) {
    const auto created =
        run({"set",    "radio.dat", "--new",   "--band",    "M4",    "--channel", "1",   "--rx",
             "36.503", "--rx-tone", "D023N",   "--tx-tone", "250.3", "--busy",    "YES", "--channel",
             "9",      "--rx",      "46.9875", "--tx",      "35.1",  "--shift",   "yes", "--tot",
             "0",      "--beep",    "1",       "--squelch", "7",     "--monitor", "2",   "--battery-save",
             "1",      "--wn",      "1"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    // Only a value the raster moves is told; 35.1 is 35.10000 as typed.
    EXPECT_EQ(created.err, "lowband-cli set: channel 1 receive frequency 36.503 snapped to 36.50500\n");

    const QJsonObject shown = shownJson(run({"show", "radio.dat", "--json"}));
    const LanguageTexts english = shippedTexts("english");
    // M4 is the band after M3, and its code F7 follows F6 in the same way.
    EXPECT_EQ(shown.value("band").toObject().value("code"), "F7");
    // No --tx was given for channel 1, so the transmit frequency equals the receive frequency
    // after snapping: 36.503 was typed and 36.50500 is stored for both.
    EXPECT_EQ(channelOf(shown, 1), (QJsonObject{{"ch", 1},
                                                {"rx", "36.50500"},
                                                {"tx", "36.50500"},
                                                {"rxTone", tone("dcs", "023")},
                                                {"txTone", tone("ctcss", 250.3)},
                                                {"busyLock", true},
                                                {"beatShift", false}}));
    // Options left out for a new channel give defaults and not nulls: both tones are off and busy
    // lock is false.
    EXPECT_EQ(channelOf(shown, 9), (QJsonObject{{"ch", 9},
                                                {"rx", "46.98750"},
                                                {"tx", "35.10000"},
                                                {"rxTone", tone("off", QJsonValue::Null)},
                                                {"txTone", tone("off", QJsonValue::Null)},
                                                {"busyLock", false},
                                                {"beatShift", true}}));
    // The indexes are those typed above. Monitor counts its texts from 1, so index 2 is MJT3.
    EXPECT_EQ(shown.value("settings").toObject(),
              (QJsonObject{{"timeOut", setting(0, "Off")},
                           {"beep", setting(1, english.text("MDisable"))},
                           {"squelch", setting(7, "7")},
                           {"monitor", setting(2, english.text("MJT3"))},
                           {"batterySave", setting(1, english.text("MDisable"))},
                           {"bandwidth", setting(1, english.text("MNarrow"))}}));

    // A second edit keeps what it does not touch.
    const auto edited = run({"set", "radio.dat", "--clear", "1", "--channel", "9", "--rx-tone", "67.0"});
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    const QJsonObject again = shownJson(run({"show", "radio.dat", "--json"}));
    // Clearing channel 1 is allowed because channel 9 remains in use; a set that would empty the
    // whole table is refused, as the error cases check.
    EXPECT_EQ(channelOf(again, 1).value("rx"), QJsonValue::Null);
    EXPECT_EQ(channelOf(again, 9).value("rx"), "46.98750");
    EXPECT_EQ(channelOf(again, 9).value("rxTone"), tone("ctcss", 67.0));
    // The squelch level was set by the first command and not named in the second, so it must still
    // be 7.
    EXPECT_EQ(again.value("settings").toObject().value("squelch").toObject().value("index"), 7);
}

// Edits one setting of a file whose other bytes are known and then looks at the saved bytes
// directly, since show cannot reveal damage to bytes it does not print.
TEST_F(CliTest, SetKeepsTheBytesNoScreenShows) {
    std::vector<std::uint8_t> dump = craftedDump();
    writeBytes("dump.bin", dump);
    ASSERT_EQ(run({"import-raw", "dump.bin", "-o", "radio.dat"}).exitCode, 0);
    ASSERT_EQ(run({"set", "radio.dat", "--squelch", "3"}).exitCode, 0);
    const std::vector<std::uint8_t> saved = readBytes("radio.dat");
    // Offsets in the data file equal those in the dump, so the addresses used in craftedDump can
    // be used here unchanged.
    EXPECT_EQ(saved[0x3C1], 3);
    EXPECT_EQ(saved[0x3C4], 0x12); // settings bytes 4..7 are kept
    EXPECT_EQ(saved[0x3F3], 0x42); // alignment values are kept
    // Only the first 12 bytes of channel 1 are compared, up to but not including 0x01C. That byte
    // does change, from FA to FE, and is checked on its own below.
    EXPECT_TRUE(std::equal(dump.begin() + 0x010, dump.begin() + 0x01C, saved.begin() + 0x010));
    EXPECT_EQ(saved[0x01C], 0xFE); // channel 16 made the window narrow, so every channel is stored narrow
}

// The command succeeds in spite of the notices, so a script cannot tell from the exit code that a
// frequency was out of band.
TEST_F(CliTest, AnOutOfBandFrequencyIsReplacedAndNoticedOnStandardError) {
    const auto set =
        run({"set", "radio.dat", "--new", "--channel", "2", "--rx", "150", "--channel", "3", "--rx", "50"});
    // No --band was given, and the notice below names M1: that is the band of a new file.
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const std::string notice = shippedTexts("english").text("OverFrenq");
    EXPECT_THAT(set.err,
                HasSubstr(notice + " (channel 2 receive frequency 150 is outside M1:35-38.9875 MHz"));
    EXPECT_THAT(set.err, HasSubstr(notice + " (channel 3 receive frequency 50 is outside"));
    const auto shown = run({"show", "radio.dat"});
    // The two inputs end differently. 150 gives way to 35.00000, the lower end of M1, for receive
    // and transmit alike, whereas 50 stays as the receive frequency and only transmit becomes
    // 35.00000.
    EXPECT_THAT(shown.out, HasSubstr("\n02  35.00000   35.00000   OFF"));
    EXPECT_THAT(shown.out, HasSubstr("\n03  50.00000   35.00000   OFF"));
}

TEST_F(CliTest, ABandChangeResetsTheTestFrequencies) {
    ASSERT_EQ(run({"set", "radio.dat", "--new", "--band", "M5", "--channel", "1", "--rx", "27"}).exitCode, 0);
    const std::vector<std::uint8_t> saved = readBytes("radio.dat");
    // Blocks are 8 bytes long and a slot takes two of them. The loop therefore looks at the first
    // byte of 17 slots, from 34 * 8 = 0x110 to 66 * 8 = 0x210, right behind channel 16 at 0x100.
    for (int block = 34; block <= 66; block += 2) {
        EXPECT_EQ(saved[static_cast<std::size_t>(block) * 8], 0xFF) << "test channel slot in block " << block;
    }
}

// One command that must fail. The message need only occur somewhere in the error output, so a case
// can check the full line or just the part that matters.
struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class CliErrorTest : public CliTest, public ::testing::WithParamInterface<ErrorCase> {};

// The input files are made anew for each case, whether its command uses them or not, so cases do
// not depend on each other. The name missing.dat is left out on purpose.
TEST_P(CliErrorTest, GivesAClearMessageAndLeavesTheFileAsItWas) {
    writeBytes("dump.bin", craftedDump());
    ASSERT_EQ(run({"import-raw", "dump.bin", "-o", "radio.dat"}).exitCode, 0);
    std::vector<std::uint8_t> shortFile = readBytes("radio.dat");
    // One byte less than the 1032 of a data file; ShowShortFile expects the message to give this
    // length.
    shortFile.pop_back();
    writeBytes("short.dat", shortFile);
    std::vector<std::uint8_t> wrongTag = readBytes("radio.dat");
    // Flipping one bit is certain to change the byte while the length stays right, so the file
    // passes a size check and is refused for its identification record.
    wrongTag[1030] ^= 0x20;
    writeBytes("wrongtag.dat", wrongTag);
    std::vector<std::uint8_t> longDump = craftedDump();
    // One byte more than a raw dump may have.
    longDump.push_back(0);
    writeBytes("long.bin", longDump);
    // Taken after all preparation and just before the command, so any later difference is the
    // command's doing.
    const std::vector<std::uint8_t> before = readBytes("radio.dat");

    const auto result = run(GetParam().args);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_THAT(result.err, HasSubstr(GetParam().message));
    // Errors belong on standard error alone; a failed show must not print part of a table first.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readBytes("radio.dat"), before);
    // A refused import or export must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(folder.path() / "out.dat"));
    EXPECT_FALSE(fs::exists(folder.path() / "out.bin"));
}

// Several cases lean on the prepared files. EmptiedTable clears 1 and 16 because these are the
// only channels in craftedDump, and EmptyChannel picks 5 because it is unused there.
// WrongValueOfAMissingFile names a file that does not exist and still expects the complaint about
// --shift, which proves that values are checked before the file is opened. NoChannelYet does have
// a --channel, but after --rx, which is too late. ImportDataFile offers a valid data file, whose
// length is not that of a raw dump.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CliErrorTest,
    ::testing::Values(
        // A value no file could make right is a wrong command line (2), told
        // before any file is read; what the file's content refuses is a failure (1).
        ErrorCase{
            "LetterInFrequency",
            {"set", "radio.dat", "--channel", "3", "--rx", "3a.5"},
            2,
            "lowband-cli set: --rx wants a frequency in MHz (digits and at most one point), not \"3a.5\". "
            "See lowband-cli help set.\n"},
        ErrorCase{"TwoPoints",
                  {"set", "radio.dat", "--channel", "3", "--tx", "36..5"},
                  2,
                  "--tx wants a frequency in MHz (digits and at most one point), not \"36..5\"."},
        ErrorCase{"ToneNotAChoice",
                  {"set", "radio.dat", "--channel", "1", "--rx-tone", "67.1"},
                  2,
                  "--rx-tone wants one of the 206 tone choices (OFF, 67.0 .. 250.3, D023N .. D754I), not "
                  "\"67.1\"."},
        ErrorCase{"ChannelOutside",
                  {"set", "radio.dat", "--channel", "17", "--rx", "36"},
                  2,
                  "lowband-cli set: --channel wants a channel from 1 to 16, not \"17\". See lowband-cli help "
                  "set.\n"},
        ErrorCase{"ChannelZero",
                  {"set", "radio.dat", "--clear", "0"},
                  2,
                  "--clear wants a channel from 1 to 16, not \"0\"."},
        ErrorCase{"IndexOutside",
                  {"set", "radio.dat", "--monitor", "4"},
                  2,
                  "--monitor wants an item index from 0 to 3, not \"4\"."},
        ErrorCase{"SquelchOutside",
                  {"set", "radio.dat", "--squelch", "99"},
                  2,
                  "--squelch wants an item index from 0 to 9, not \"99\"."},
        ErrorCase{"IndexNotANumber",
                  {"set", "radio.dat", "--squelch", "x"},
                  2,
                  "--squelch wants an item index from 0 to 9, not \"x\"."},
        ErrorCase{"NoChannelYet",
                  {"set", "radio.dat", "--rx", "36", "--channel", "1"},
                  2,
                  "lowband-cli set: --rx needs a --channel before it. See lowband-cli help set.\n"},
        ErrorCase{"BusyNotYesOrNo",
                  {"set", "radio.dat", "--channel", "1", "--busy", "maybe"},
                  2,
                  "--busy wants YES or NO, not \"maybe\"."},
        ErrorCase{"UnknownBand",
                  {"set", "radio.dat", "--band", "M9"},
                  2,
                  "--band wants M1, M2, M3, M4, M5 or M6, not \"M9\"."},
        ErrorCase{"WrongValueOfAMissingFile",
                  {"set", "missing.dat", "--channel", "1", "--shift", "perhaps"},
                  2,
                  "--shift wants YES or NO, not \"perhaps\"."},
        ErrorCase{"EmptyChannel",
                  {"set", "radio.dat", "--channel", "5", "--busy", "YES"},
                  1,
                  "channel 5 has no receive frequency"},
        ErrorCase{"EmptiedTable",
                  {"set", "radio.dat", "--clear", "1", "--clear", "16"},
                  1,
                  "the channel table would be empty"},
        ErrorCase{"MissingValue",
                  {"set", "radio.dat", "--channel"},
                  2,
                  "lowband-cli set: Missing value after '--channel'. See lowband-cli help set.\n"},
        ErrorCase{"UnknownOption",
                  {"set", "radio.dat", "--colour", "red"},
                  2,
                  "lowband-cli set: unknown option --colour. See lowband-cli help set.\n"},
        ErrorCase{"SetOnShortFile",
                  {"set", "short.dat", "--tot", "1"},
                  1,
                  "\"short.dat\": not a channel data file"},
        ErrorCase{"ShowShortFile",
                  {"show", "short.dat"},
                  1,
                  "lowband-cli show: \"short.dat\": not a channel data file: it has 1031 bytes"},
        ErrorCase{"ShowLanguageWithoutName",
                  {"show", "radio.dat", "--language"},
                  2,
                  "lowband-cli show: Missing value after '--language'. See lowband-cli help show.\n"},
        ErrorCase{"ShowWrongTag", {"show", "wrongtag.dat", "--json"}, 1, "identification record"},
        ErrorCase{
            "ShowMissing", {"show", "missing.dat"}, 1, "\"missing.dat\": cannot open the file: No such file"},
        ErrorCase{"ImportLongDump",
                  {"import-raw", "long.bin", "-o", "out.dat"},
                  1,
                  "\"long.bin\": not a raw memory dump"},
        ErrorCase{"ImportDataFile", {"import-raw", "radio.dat", "-o", "out.dat"}, 1, "not a raw memory dump"},
        ErrorCase{"ExportWithoutOutput",
                  {"export-raw", "radio.dat"},
                  2,
                  "lowband-cli export-raw: -o RAW is missing. See lowband-cli help export-raw.\n"},
        ErrorCase{
            "ExportWrongTag", {"export-raw", "wrongtag.dat", "-o", "out.bin"}, 1, "identification record"},
        ErrorCase{"UnknownCommand",
                  {"frobnicate"},
                  2,
                  "lowband-cli: Unknown command \"frobnicate\". See lowband-cli --help.\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

} // namespace
} // namespace lowband
