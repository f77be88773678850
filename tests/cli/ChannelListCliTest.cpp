// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CliRunner.h"
#include "support/CraftedChannels.h"
#include "support/TestFolder.h"

#include "files/ChannelDataFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::runCli;
using ::testing::StartsWith;

// Gives each test its own folder and runs the program there, so the tests can use bare file names
// in the arguments and find the same files through path(). Images are saved and loaded with
// ChannelDataFile directly, which lets a test prepare input and check output without relying on
// another command.
class ChannelListCliTest : public ::testing::Test {
protected:
    testing::CliRun run(const std::vector<std::string>& args) const {
        return runCli(args, folder.path(), folder.path());
    }
    fs::path path(const std::string& name) const { return folder.path() / name; }
    void writeText(const std::string& name, const std::string& text) const {
        // Binary mode keeps line ends and control bytes exactly as the test gives them. The stream
        // is a temporary, closed at the end of the statement, so the file is complete before a
        // program reads it.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string readText(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void save(const std::string& name, const RadioImage& image) const {
        ChannelDataFile::save(path(name), image);
    }
    RadioImage load(const std::string& name) const { return ChannelDataFile::load(path(name)); }

    testing::TestFolder folder{"lowband-cli-channels"};
};

TEST_F(ChannelListCliTest, DatToCsvToDatGivesBackTheChannelBlocks) {
    // The second pass writes to the same names as the first, so it also needs both commands to
    // replace an existing output file.
    for (const int bandwidth : {0, 1}) {
        const RadioImage crafted = testing::craftedImage(bandwidth);
        save("crafted.dat", crafted);
        const auto exported = run({"export-csv", "crafted.dat", "-o", "channels.csv"});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        EXPECT_EQ(exported.err, "");

        // M4 is the band of the crafted image. Without --base there is no other file to take the
        // remaining data from, which is why only the channel blocks are compared below and not the
        // whole image.
        const auto imported = run({"import-csv", "channels.csv", "-o", "again.dat", "--band", "M4"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.err, "");
        // The radio has 16 channels, and 15 of them come back from the crafted image. The
        // remaining one must not be counted as a skipped row.
        EXPECT_EQ(imported.out, "imported 15 channel(s) into \"again.dat\", skipped 0 row(s)\n");
        EXPECT_EQ(testing::channelBlocks(load("again.dat")), testing::channelBlocks(crafted))
            << "bandwidth " << bandwidth;
    }
}

TEST_F(ChannelListCliTest, DatToJsonToDatGivesBackTheFile) {
    for (const int bandwidth : {0, 1}) {
        RadioImage crafted = testing::craftedImage(bandwidth);
        // Puts a distinct byte into the alignment area, so the comparison of all bytes below also
        // proves that alignment values survive the way through JSON.
        crafted[RadioImage::kAlignmentAddress + 7] = 0x81;
        save("crafted.dat", crafted);
        const auto shown = run({"show", "crafted.dat", "--json"});
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        writeText("crafted.json", shown.out);

        const auto imported = run({"import-json", "crafted.json", "-o", "again.dat"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        // Unlike the way through CSV, this one has to give back the whole image, and without a
        // base file.
        EXPECT_EQ(load("again.dat").bytes(), crafted.bytes()) << "bandwidth " << bandwidth;
    }
}

// Scripts and kept files rely on the text itself, as earlier versions wrote it:
// members in name order, four spaces a level, whole numbers without a point.
TEST_F(ChannelListCliTest, ShowJsonWritesTheTextEarlierVersionsWrote) {
    save("crafted.dat", testing::craftedImage(0));
    const auto shown = run({"show", "crafted.dat", "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // The comparison is by fragments, each with its exact indentation and commas. In this first
    // entry the byte 0 is shown as 255, so "shown" and "value" can't be swapped unnoticed.
    EXPECT_THAT(shown.out, StartsWith("{\n"
                                      "    \"alignment\": [\n"
                                      "        {\n"
                                      "            \"address\": \"3F0\",\n"
                                      "            \"adjustment\": \"Power\",\n"
                                      "            \"name\": \"Battery alarm level\",\n"
                                      "            \"shown\": 255,\n"
                                      "            \"value\": 0\n"
                                      "        },\n"));
    // The closing bracket in front belongs to the alignment list. It pins down that band follows
    // directly after it and channels directly after band.
    EXPECT_THAT(shown.out, HasSubstr("    ],\n"
                                     "    \"band\": {\n"
                                     "        \"code\": \"F7\",\n"
                                     "        \"index\": 3,\n"
                                     "        \"name\": \"M4\",\n"
                                     "        \"text\": \"M4:35-47 MHz\"\n"
                                     "    },\n"
                                     "    \"channels\": [\n"));
    // Frequencies are texts with five decimals, while a tone is a number: 67 has to appear without
    // a point or a trailing zero. A tone that is off keeps its members and has null as its value.
    EXPECT_THAT(shown.out, HasSubstr("        {\n"
                                     "            \"beatShift\": false,\n"
                                     "            \"busyLock\": false,\n"
                                     "            \"ch\": 2,\n"
                                     "            \"rx\": \"35.00000\",\n"
                                     "            \"rxTone\": {\n"
                                     "                \"inverted\": false,\n"
                                     "                \"type\": \"off\",\n"
                                     "                \"value\": null\n"
                                     "            },\n"
                                     "            \"tx\": \"35.60000\",\n"
                                     "            \"txTone\": {\n"
                                     "                \"inverted\": false,\n"
                                     "                \"type\": \"ctcss\",\n"
                                     "                \"value\": 67\n"
                                     "            }\n"
                                     "        },\n"));
    EXPECT_THAT(shown.out, HasSubstr("    \"settings\": {\n"
                                     "        \"bandwidth\": {\n"
                                     "            \"index\": 0,\n"
                                     "            \"text\": \"Wide\"\n"
                                     "        },\n"));
    // By name order this list comes after settings, so it is not the channels list from above. Its
    // entry for channel 16 has no members besides ch, rx and tx, both frequencies being null. The
    // match also fixes the line end after the last brace.
    EXPECT_THAT(shown.out, ::testing::EndsWith("        {\n"
                                               "            \"ch\": 16,\n"
                                               "            \"rx\": null,\n"
                                               "            \"tx\": null\n"
                                               "        }\n"
                                               "    ]\n"
                                               "}\n"));
}

TEST_F(ChannelListCliTest, JsonOfARadioDumpStoresBackOverItsBase) {
    std::vector<std::uint8_t> dump(RadioImage::kSize);
    for (std::size_t a = 0; a < dump.size(); ++a) {
        // Because 11 is odd, any 256 addresses in a row take on each byte value once. Address 1
        // gives 12, and address 24 gives 265, which the cast cuts to 9.
        dump[a] = static_cast<std::uint8_t>(a * 11 + 1); // frequencies with hexadecimal digits, odd tones
    }
    std::ofstream(path("dump.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(dump.data()), static_cast<std::streamsize>(dump.size()));
    ASSERT_EQ(run({"import-raw", "dump.bin", "-o", "radio.dat"}).exitCode, 0);
    const auto shown = run({"show", "radio.dat", "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    writeText("radio.json", shown.out);

    // The base is the very file the JSON was made from, so the import must leave each byte as it
    // was, whatever odd values the dump put there. The result is compared with radio.dat as
    // loaded, not with the raw dump.
    const auto imported = run({"import-json", "radio.json", "-o", "again.dat", "--base", "radio.dat"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(load("again.dat").bytes(), load("radio.dat").bytes());
}

TEST_F(ChannelListCliTest, ImportsACsvAsChirpWritesItAndListsTheTwoRowsItSkipped) {
    RadioImage base = testing::craftedImage(0);
    // A mark in the alignment area, which the CSV says nothing about. It is looked for again at
    // the end.
    base[RadioImage::kAlignmentAddress] = 0x99;
    save("base.dat", base);
    // The text has a byte order mark, CRLF line ends, a quoted name with a comma in it and columns
    // that the radio has no use for. Of its four channels, 1 and 5 fit; the second lies outside
    // the band and the last has a location the radio doesn't have.
    writeText(
        "chirp.csv",
        "\xEF\xBB\xBF"
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
        "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
        "1,LOCAL,36.500000,,0.000000,TSQL,88.5,77.0,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n"
        "2,2M CALL,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
        "5,\"Site, north\",38.100000,-,1.000000,DTCS,88.5,88.5,047,RN,023,Tone->Tone,FM,5.00,,5.0W,"
        "busy-lock,,,,\r\n"
        "25,FAR,37.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n");

    // The base holds band M4, so the M1 in the output below shows that --band wins over the base.
    const auto imported =
        run({"import-csv", "chirp.csv", "-o", "out.dat", "--base", "base.dat", "--band", "M1"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Rows are counted with the header as row 1, so the second channel is row 3 and the fourth is
    // row 5. Skipped rows are reported on the error stream, but the exit code stays 0 as long as
    // something was imported.
    EXPECT_EQ(imported.err,
              "lowband-cli import-csv: \"chirp.csv\" row 3, Frequency \"146.520000\": outside the "
              "band M1:35-38.9875 MHz; skipped\n"
              "lowband-cli import-csv: \"chirp.csv\" row 5, Location \"25\": the radio has "
              "channels 1 to 16 only; not imported; skipped\n");
    EXPECT_EQ(imported.out, "imported 2 channel(s) into \"out.dat\", skipped 2 row(s)\n");

    const auto shown = run({"show", "out.dat"});
    EXPECT_THAT(shown.out, HasSubstr("Band: 0 M1:35-38.9875 MHz (band code F4)"));
    // With TSQL both tones come from cToneFreq, 77.0, and not from the 88.5 in rToneFreq. An empty
    // Duplex makes both frequencies the same. The bare 02 after it shows that the skipped row left
    // its channel empty.
    EXPECT_THAT(shown.out, HasSubstr("\n01  36.50000   36.50000   77.0    77.0    NO    NO\n02\n"));
    // Duplex "-" with an offset of 1 MHz gives 38.1 - 1.0 = 37.1. The polarity RN turns code 047
    // into one normal and one inverted tone, and the 023 in RxDtcsCode plays no part. The comment
    // "busy-lock" brings the YES where channel 1 has NO.
    EXPECT_THAT(shown.out, HasSubstr("\n05  38.10000   37.10000   D047N   D047I   YES   NO\n06\n"));
    EXPECT_THAT(shown.out, HasSubstr("\n16\n"))
        << "channels of the base that the file does not name are empty";
    const RadioImage out = load("out.dat");
    // What the CSV can't name has to come from the base unchanged: the marked alignment byte, and
    // a byte from the block of test channel 1.
    EXPECT_EQ(out[RadioImage::kAlignmentAddress], 0x99);
    EXPECT_EQ(out.block(testChannelBlock(1))[3], base.block(testChannelBlock(1))[3]);
}

struct FailureCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and consist
    // of letters, digits and underscores.
    const char* name;
    std::vector<std::string> args;
    const char* input; // written to in.txt when not null
    int exitCode;
    const char* message;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << "{" << c.name << ",";
    for (const std::string& arg : c.args) {
        *os << " " << arg;
    }
    *os << "}";
}

// Adds the case as a parameter to the fixture above, so run, path and the file helpers work here
// in the same way.
class ChannelListCliFailureTest : public ChannelListCliTest,
                                  public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ChannelListCliFailureTest, WritesNothingAndSaysWhy) {
    save("radio.dat", testing::craftedImage(0));
    // A case with null for its input runs without in.txt, as the two cases about a file that can't
    // be opened do.
    if (GetParam().input != nullptr) {
        writeText("in.txt", GetParam().input);
    }
    const auto result = run(GetParam().args);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_THAT(result.err, HasSubstr(GetParam().message));
    // Both possible output names are checked for each case, whichever command it runs. The folder
    // is new for each test, so a file found here could only come from this run.
    EXPECT_FALSE(fs::exists(path("out.dat")));
    EXPECT_FALSE(fs::exists(path("out.csv")));
}

// The exit code tells the two kinds of failure apart: 1 when a file is absent or its content
// doesn't fit, 2 when the command line itself is wrong. CsvNothingFits is the counterpart to the
// import that skips single rows: with no row left, no file is written and the code is 1.
// CsvBadBase names one file twice, valid as a CSV but not as a base. JsonValueOutOfForm has "36.5"
// where the form needs five decimals, as in "36.50000".
INSTANTIATE_TEST_SUITE_P(
    Inputs, ChannelListCliFailureTest,
    ::testing::Values(
        FailureCase{"CsvWithoutFrequency",
                    {"import-csv", "in.txt", "-o", "out.dat"},
                    "Location,Freq\n1,36.5\n",
                    1,
                    "\"in.txt\": the header has no \"Frequency\" column"},
        FailureCase{"CsvNothingFits",
                    {"import-csv", "in.txt", "-o", "out.dat"},
                    "Location,Frequency\n1,146.52\n",
                    1,
                    "no row of \"in.txt\" could be imported; \"out.dat\" not written"},
        FailureCase{"CsvMissing",
                    {"import-csv", "none.csv", "-o", "out.dat"},
                    nullptr,
                    1,
                    "\"none.csv\": cannot open the file"},
        FailureCase{"CsvBadBase",
                    {"import-csv", "in.txt", "-o", "out.dat", "--base", "in.txt"},
                    "Location,Frequency\n1,36.5\n",
                    1,
                    "\"in.txt\": not a channel data file"},
        FailureCase{"CsvUnknownBand",
                    {"import-csv", "in.txt", "-o", "out.dat", "--band", "M9"},
                    "",
                    2,
                    "--band wants M1, M2, M3, M4, M5 or M6, not \"M9\""},
        FailureCase{"CsvWithoutOutput",
                    {"import-csv", "in.txt"},
                    "",
                    2,
                    "lowband-cli import-csv: -o FILE is missing. See lowband-cli help import-csv.\n"},
        FailureCase{"JsonTakesNoBand",
                    {"import-json", "in.txt", "-o", "out.dat", "--band", "M1"},
                    "",
                    2,
                    "lowband-cli import-json: unknown option --band. See lowband-cli help import-json.\n"},
        FailureCase{"JsonBroken",
                    {"import-json", "in.txt", "-o", "out.dat"},
                    "{\"format\": ",
                    1,
                    "\"in.txt\": not JSON"},
        FailureCase{"JsonOtherFormat",
                    {"import-json", "in.txt", "-o", "out.dat"},
                    "{\"format\": \"other/2\"}",
                    1,
                    "\"format\" is not \"lowband-channels/1\""},
        FailureCase{"JsonValueOutOfForm",
                    {"import-json", "in.txt", "-o", "out.dat"},
                    "{\"format\": \"lowband-channels/1\", \"channels\": [{\"ch\": 3, \"rx\": \"36.5\"}]}",
                    1,
                    "channel 3 rx \"36.5\": not in the table's form"},
        FailureCase{"ExportMissing",
                    {"export-csv", "none.dat", "-o", "out.csv"},
                    nullptr,
                    1,
                    "\"none.dat\": cannot open the file"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(ChannelListCliTest, AJsonWithMembersOfTheWrongKindListsEveryOne) {
    // Each member is wrong in its own way, and several sit right at a limit: 17 is one above the
    // last channel, and 3EF is one below the first alignment address. The rx is a number instead
    // of a text, busyLock a text instead of true, and the second alignment entry has no value at
    // all.
    writeText("in.json", "{\"format\": \"lowband-channels/1\", \"band\": {\"code\": \"G1\"},"
                         " \"channels\": [{\"ch\": 17}, {\"ch\": 2, \"rx\": 36.5, \"busyLock\": \"YES\"}],"
                         " \"settings\": {\"volume\": {\"index\": 1}, \"squelch\": {\"index\": 12}},"
                         " \"alignment\": [{\"address\": \"3EF\", \"value\": 1}, {\"address\": \"3F0\"}]}");
    const auto result = run({"import-json", "in.json", "-o", "out.dat"});
    EXPECT_EQ(result.exitCode, 1);
    // All eight problems have to come out of a single run, so the import may not stop at the
    // first. Each is looked for separately, which leaves their order open.
    for (const char* problem :
         {"band \"code\" wants hexadecimal digits from 00 to FF",
          "channels \"ch\" wants a whole number from 1 to 16", "channel 2 \"rx\" wants a text or null",
          "channel 2 \"busyLock\" wants true", "setting \"volume\" is none of",
          "setting squelch \"index\" wants a whole number",
          "alignment \"address\" wants hexadecimal digits from 3F0 to 3FF",
          "alignment 3F0 \"value\" wants a whole number from 0 to 255"}) {
        EXPECT_THAT(result.err, HasSubstr(problem));
    }
    EXPECT_THAT(result.err, HasSubstr("\"out.dat\" not written"));
}

// No byte that steers a terminal but the line ends.
bool onlyPrintable(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a byte from 0x80 up would be negative and count as below 0x20. The
        // cast lets the bytes of UTF-8 letters pass, while a tab or a carriage return is still
        // refused.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

TEST_F(ChannelListCliTest, ValuesFromFilesReachTheTerminalEscaped) {
    using namespace std::string_literals;
    // Holds a sequence that sets the window title, a carriage return, a null byte and a sequence
    // that clears the screen. The s suffix is needed because a plain literal would be cut at the
    // null byte. The first ten characters, used on their own below, end with the 0x07 that closes
    // the title sequence.
    const std::string hostile = "\x1B]0;owned\x07\r\0\x1B[2J"s;
    writeText("hostile.csv", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                             "DtcsPolarity,Mode,TStep,Skip,Comment\n1,x," +
                                 hostile + ",,0,,88.5,88.5,023,NN,FM,5,,\n");
    writeText("hostile.json", "{\"format\": \"lowband-channels/1\", \"settings\": {\"" +
                                  hostile.substr(0, 10) + "\": {\"index\": 1}}}");
    // The program looks for language files in a lowband folder under the data directories, so
    // XDG_DATA_DIRS has to name the parent, data, and --language the file without its ending.
    fs::create_directories(path("data/lowband"));
    writeText("data/lowband/hostile.ini", "[cnmain]\nMEnable=" + hostile.substr(0, 10) + "\n");
    save("radio.dat", testing::craftedImage(0));
    QProcessEnvironment data;
    data.insert("XDG_DATA_DIRS", QString::fromStdString(path("data").string()));

    // The three runs cover an error about a CSV value, an error about a JSON member's name, and a
    // caption from a language file in normal output. The last uses runProgram because it needs an
    // environment of its own.
    const std::vector<testing::CliRun> runs = {
        run({"import-csv", "hostile.csv", "-o", "out.dat"}),
        run({"import-json", "hostile.json", "-o", "out.dat"}),
        testing::runProgram(LOWBAND_BIN_DIR "/lowband-cli", {"show", "radio.dat", "--language", "hostile"},
                            folder.path(), folder.path(), data),
    };
    // The carriage return inside the Frequency field ends the row there. What follows it is read
    // as a new row, so the null byte and the second sequence turn up as that row's Location.
    EXPECT_THAT(runs[0].err, HasSubstr("Frequency \"\\x1B]0;owned\\x07\""));
    EXPECT_THAT(runs[0].err, HasSubstr("Location \"\\x00\\x1B[2J\"")) << "the line after the CR";
    EXPECT_THAT(runs[1].err, HasSubstr("setting \"\\x1B]0;owned\\x07\""));
    EXPECT_THAT(runs[2].out, HasSubstr("\\x1B]0;owned\\x07"));
    // Both streams of each run are checked, not only the one where the text is expected.
    for (const testing::CliRun& r : runs) {
        EXPECT_TRUE(onlyPrintable(r.out)) << r.out;
        EXPECT_TRUE(onlyPrintable(r.err)) << r.err;
    }
}

TEST_F(ChannelListCliTest, HelpListsTheChannelListCommands) {
    const auto help = run({"--help"});
    // The line break and two spaces in front and the space behind match a name only at the start
    // of its own line in the list, not where it is mentioned in other text.
    for (const char* name : {"\n  export-csv ", "\n  import-csv ", "\n  import-json "}) {
        EXPECT_THAT(help.out, HasSubstr(name));
    }
    EXPECT_THAT(run({"help", "export-csv"}).out,
                StartsWith("Usage: lowband-cli export-csv FILE -o OUT.csv\n"));
    EXPECT_THAT(run({"help", "import-json"}).out,
                StartsWith("Usage: lowband-cli import-json IN.json -o FILE [OPTION]...\n"));
    // Asks through --help after the command, where the lines above use the help command; both ways
    // have to open with a usage line.
    const auto importCsv = run({"import-csv", "--help"}).out;
    EXPECT_THAT(importCsv, StartsWith("Usage: lowband-cli import-csv IN.csv -o FILE [OPTION]...\n"));
    EXPECT_THAT(importCsv, HasSubstr("--band M1..M6"));
    EXPECT_THAT(importCsv, HasSubstr("--base FILE"));
}

} // namespace
} // namespace lowband
