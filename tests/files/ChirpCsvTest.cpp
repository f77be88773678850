// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ChannelRow.h"
#include "support/CraftedChannels.h"

#include "files/ChirpCsv.h"
#include "files/CsvText.h"
#include "files/FreshImage.h"
#include "radio/ImageTransfer.h"
#include "radio/ValueEncodings.h"
#include "settings/LanguageTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lowband {
namespace {

using testing::ChannelRow;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks that channel lists survive the way out to CHIRP's CSV format and back, and that rows the
// radio cannot hold are refused with a reason. The first tests cover the plain CSV reader and
// writer, on which the later ones lean to split exported text into records. Export starts from a
// crafted image or a screen; import fills either a screen that the test hands over or a copy of a
// base image, and returns a report of imported channels, skipped rows and notes. The tests compare
// that report with the resulting table cells or image bytes.
constexpr const char* kChirpHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// Copies one table row into an array so that a whole channel compares in one expectation. The
// array counts from 0 and the copied columns from 1, hence the minus one; kRx to kShift must stay
// contiguous for this loop.
ChannelRow rowOf(const ScreenModel& screen, int row) {
    ChannelRow cells;
    for (int column = ChannelTable::kRx; column <= ChannelTable::kShift; ++column) {
        cells[static_cast<std::size_t>(column - 1)] = screen.table.cell(column, row);
    }
    return cells;
}

// Turns messages into English and keeps their order, so ElementsAre also checks the order in which
// they were reported.
std::vector<std::string> englishTexts(const std::vector<TextMessage>& messages) {
    std::vector<std::string> texts;
    for (const TextMessage& message : messages) {
        texts.push_back(englishText(message));
    }
    return texts;
}

// Parses the text and writes each record again instead of cutting at line ends. A line break
// within quotes therefore does not split a record, blank rows drop out, and each line returned
// ends in CRLF.
std::vector<std::string> csvLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const CsvRecord& record : readCsv(text)) {
        lines.push_back(csvLine(record.fields));
    }
    return lines;
}

TEST(CsvTextTest, ReadsWhatSpreadsheetsWrite) {
    // The sample mixes CRLF and LF, starts with a byte order mark and ends without a line break.
    // The mark must not end up in the first field, and the comma closing the second row must yield
    // an empty third field.
    const std::vector<CsvRecord> records = readCsv("\xEF\xBB\xBF"
                                                   "a,b,c\r\n"
                                                   "\"x, y\",\"say \"\"hi\"\"\",\r\n"
                                                   "\r\n"
                                                   "\"two\nlines\",z\n"
                                                   "last");
    // The indexing below needs four records, so a wrong count has to end the test here.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].row, 1);
    EXPECT_THAT(records[0].fields, ElementsAre("a", "b", "c"));
    EXPECT_EQ(records[1].row, 2);
    EXPECT_THAT(records[1].fields, ElementsAre("x, y", "say \"hi\"", ""));
    EXPECT_EQ(records[2].row, 4); // the blank row 3 is no record
    EXPECT_THAT(records[2].fields, ElementsAre("two\nlines", "z"));
    EXPECT_EQ(records[3].row, 5); // the quoted line break stays within row 4
    EXPECT_THAT(records[3].fields, ElementsAre("last"));
}

TEST(CsvTextTest, QuotesOnlyWhatNeedsIt) {
    // A comma, a quote or a line break calls for quotes, and inner quotes are doubled. An empty
    // field stays bare, which gives the two commas after the 1.
    EXPECT_EQ(csvLine({"1", "", "a,b", "say \"hi\"", "two\nlines"}),
              "1,,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n");
    const std::vector<std::string> fields = {"x", "a,b", "\"", ""};
    // The lone quote is the hard case: it is written as four quotes and must be read back as one.
    EXPECT_EQ(readCsv(csvLine(fields)).front().fields, fields);
}

// The parameter is the bandwidth setting, 0 for wide and 1 for narrow.
class ChirpCsvRoundTripTest : public ::testing::TestWithParam<int> {};

TEST_P(ChirpCsvRoundTripTest, ExportThenImportGivesBackTheChannelBlocks) {
    const RadioImage crafted = testing::craftedImage(GetParam());
    const ChirpCsvExport exported = exportChirpCsv(crafted);
    // A channel left out of the export would be lacking after the import too, so this failure is
    // told apart from an import error.
    EXPECT_TRUE(exported.notExported.empty());
    // One line is the header, the others are one per crafted channel.
    EXPECT_EQ(csvLines(exported.text).size(), 1u + testing::craftedRows().size());

    // Importing into a fresh image of the same band means the crafted channels can come from the
    // CSV text alone. Passing no band keeps the band of that image.
    const ChirpCsvImageImport imported =
        importChirpCsv(exported.text, freshImage(testing::kCraftedBand), std::nullopt);
    EXPECT_TRUE(imported.report.skipped.empty());
    EXPECT_TRUE(imported.report.notes.empty());
    EXPECT_EQ(imported.report.importedChannels.size(), testing::craftedRows().size());
    // Only the channel blocks are compared, since the CSV columns do not carry the rest of the
    // image.
    EXPECT_EQ(testing::channelBlocks(imported.image), testing::channelBlocks(crafted));
}

INSTANTIATE_TEST_SUITE_P(Bandwidths, ChirpCsvRoundTripTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Wide" : "Narrow";
                         });

TEST(ChirpCsvExportTest, WritesChirpsColumnsAndToneModes) {
    const std::vector<std::string> lines = csvLines(exportChirpCsv(testing::craftedImage(1)).text);
    // The end shared by most rows, from Mode on. Bandwidth 1 gives NFM. Channel 6 needs its own
    // ending because 40.00625 MHz is no multiple of 5 kHz but is one of 6.25 kHz; channels 14 and
    // 16 need theirs for the words in Comment.
    const std::string tail = ",NFM,5.00,,,,,,,\r\n";
    EXPECT_EQ(lines[0], kChirpHeader);
    // With + or -, Offset holds the distance to the transmit frequency; with split it holds the
    // transmit frequency itself, as in channel 4. Tone columns that a mode does not use keep 88.5,
    // 023 and NN. CrossMode reads transmit->receive, and an empty side means no tone: channel 12
    // has ->DTCS with its receive code 411 in RxDtcsCode, channel 13 has DTCS-> with only a
    // transmit code.
    const std::vector<std::string> expected = {
        "1,,36.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone" + tail,
        "2,,35.000000,+,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone" + tail,
        "3,,46.000000,-,0.600000,TSQL,88.5,100.0,023,NN,023,Tone->Tone" + tail,
        "4,,35.100000,split,46.900000,Cross,88.5,250.3,023,NN,023,->Tone" + tail,
        "5,,40.000000,off,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone" + tail,
        "6,,40.006250,,0.000000,DTCS,88.5,88.5,754,NR,023,Tone->Tone,NFM,6.25,,,,,,,\r\n",
        "7,,41.000000,,0.000000,DTCS,88.5,88.5,115,RN,023,Tone->Tone" + tail,
        "8,,42.000000,,0.000000,DTCS,88.5,88.5,606,RR,023,Tone->Tone" + tail,
        "9,,43.000000,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone" + tail,
        "10,,44.000000,,0.000000,Cross,88.5,88.5,023,NR,023,Tone->DTCS" + tail,
        "11,,45.000000,,0.000000,Cross,88.5,123.0,023,NN,023,DTCS->Tone" + tail,
        "12,,45.500000,,0.000000,Cross,88.5,88.5,023,NN,411,->DTCS" + tail,
        "13,,46.500000,,0.000000,Cross,88.5,88.5,703,RN,023,DTCS->" + tail,
        "14,,37.000000,,0.000000,Cross,88.5,88.5,023,NR,025,DTCS->DTCS,NFM,5.00,,,busy-lock,,,,\r\n",
        "16,,36.000000,+,10.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,,"
        "busy-lock beat-shift,,,,\r\n",
    };
    // A superset match ignores order and permits further lines, such as the header checked above.
    EXPECT_THAT(lines, ::testing::IsSupersetOf(expected));
}

TEST(ChirpCsvExportTest, ListsTheChannelsThatHaveNoCsvForm) {
    ScreenModel screen;
    // Channels 2 and 3 each break one rule, a hexadecimal digit in the frequency and a tone
    // outside the choices. Channel 4 is valid and shows that the export goes on after them.
    testing::setChannelRow(screen.table, 2, {"3A.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    testing::setChannelRow(screen.table, 3, {"36.50000", "36.50000", "0.0", "OFF", "NO", "NO"});
    testing::setChannelRow(screen.table, 4, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    const ChirpCsvExport exported = exportChirpCsv(screen);
    EXPECT_THAT(englishTexts(exported.notExported),
                ElementsAre("channel 2 not exported: frequency \"3A.50000\" has hexadecimal digits",
                            "channel 3 not exported: tone \"0.0\" is none of the tone choices"));
    // The header and channel 4; a channel that is not exported leaves no line behind.
    EXPECT_EQ(csvLines(exported.text).size(), 2u);
}

// Holds the screen that an import changes. GoogleTest builds a new fixture object for each test,
// so no channels carry over from one to the next.
class ChirpCsvImportTest : public ::testing::Test {
protected:
    ChirpCsvImport import(const std::string& text) { return importChirpCsv(text, screen, bandLowEdgeText); }

    ScreenModel screen; // band M1, 35 to 38.9875 MHz
    std::string bandLowEdgeText{kInitialBandLowEdgeText};
};

TEST_F(ChirpCsvImportTest, TakesAFileAsChirpWritesItAndListsTheRowsItSkipped) {
    // Channel 9 is filled first and named by no row, so finding it empty afterwards proves that an
    // import replaces the whole list instead of merging into it.
    testing::setChannelRow(screen.table, 9, {"38.00000", "38.00000", "OFF", "OFF", "NO", "NO"});
    // The header is row 1, so the refused channels 2 and 25 stand in rows 3 and 5. The rows also
    // hold columns with no counterpart in the table, such as Name, Skip and Power, which must not
    // get in the way.
    const ChirpCsvImport report =
        import(std::string("\xEF\xBB\xBF") + kChirpHeader +
               "1,REPEATER,36.500000,+,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,,5.0W,,,,,\r\n"
               "2,Calling,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
               "3,\"Site, north\",36.503000,-,0.500000,TSQL,88.5,94.8,023,NN,023,Tone->Tone,NFM,5.00,S,5.0W,"
               "\"busy-lock, beat-shift\",,,,\r\n"
               "25,Far,37.000000,,0.000000,DTCS,88.5,88.5,051,RN,023,Tone->Tone,NFM,5.00,,5.0W,,,,,\r\n"
               "16,,38.987500,split,35.000000,Cross,88.5,88.5,023,NR,754,DTCS->DTCS,NFM,6.25,,5.0W,,,,,\r\n");

    EXPECT_THAT(report.importedChannels, ElementsAre(1, 3, 16));
    ASSERT_EQ(report.skipped.size(), 2u);
    EXPECT_EQ(englishText(report.skipped[0].message()),
              "row 3, Frequency \"146.520000\": outside the band M1:35-38.9875 MHz");
    EXPECT_EQ(englishText(report.skipped[1].message()),
              "row 5, Location \"25\": the radio has channels 1 to 16 only; not imported");
    // Transmit is 36.5 + 0.6 = 37.1 MHz. Mode Tone sends rToneFreq 67.0 and leaves the receive
    // tone, the third cell, OFF.
    EXPECT_EQ(rowOf(screen, 1), (ChannelRow{"36.50000", "37.10000", "OFF", "67.0", "NO", "NO"}));
    EXPECT_EQ(rowOf(screen, 2), ChannelRow{});
    // Snapped to the raster as typing snaps it.
    EXPECT_EQ(rowOf(screen, 3), (ChannelRow{"36.50500", "36.00500", "94.8", "94.8", "YES", "YES"}));
    EXPECT_EQ(rowOf(screen, 9), ChannelRow{}) << "channels no row names are empty";
    // Both frequencies lie exactly on a band edge, and both edges belong to the band. DtcsCode 023
    // with the first polarity letter N is the transmit code D023N; RxDtcsCode 754 with the second
    // letter R is the receive code D754I.
    EXPECT_EQ(rowOf(screen, 16), (ChannelRow{"38.98750", "35.00000", "D754I", "D023N", "NO", "NO"}));
    EXPECT_EQ(screen.settings.bandwidth, 1);
    // The refused channel 2 was FM while the imported ones are NFM. A skipped row has no say in
    // the bandwidth, so no note about mixed modes appears.
    EXPECT_TRUE(report.notes.empty());
}

TEST_F(ChirpCsvImportTest, NumbersARefusedRowAsASpreadsheetDoesPastQuotedLineBreaks) {
    // A quoted comment may span several lines of text but counts as one row, while the blank line
    // counts as a row although it gives no record. Counting text lines would put channel 3 further
    // down than row 5.
    const ChirpCsvImport report = import("Location,Frequency,Comment\r\n"
                                         "1,36.5,\"first line\r\nsecond line\"\r\n"
                                         "2,36.5,\"one\ntwo\nthree\"\r\n"
                                         "\r\n"
                                         "3,146.52,\r\n");
    EXPECT_THAT(report.importedChannels, ElementsAre(1, 2));
    ASSERT_EQ(report.skipped.size(), 1u);
    // Rows: header 1, channel 1 row 2, channel 2 row 3, the blank row 4, channel 3 row 5.
    EXPECT_EQ(englishText(report.skipped[0].message()),
              "row 5, Frequency \"146.52\": outside the band M1:35-38.9875 MHz");
}

TEST_F(ChirpCsvImportTest, FindsItsColumnsByTheHeaderInAnyOrder) {
    // Unknown columns are passed over and absent ones fall back to defaults: without DtcsPolarity
    // the code is normal, without Duplex transmit equals receive. The code 23 is accepted without
    // its leading zero.
    const ChirpCsvImport report = import("Frequency,Whatever,Tone,DtcsCode,Location\n36.5,x,DTCS,23,4\n");
    EXPECT_THAT(report.importedChannels, ElementsAre(4));
    EXPECT_EQ(rowOf(screen, 4), (ChannelRow{"36.50000", "36.50000", "D023N", "D023N", "NO", "NO"}));
}

TEST_F(ChirpCsvImportTest, OneWideNarrowSettingForAllChannelsFollowsTheHighestChannel) {
    // Channel 2 comes first in the text on purpose. If the last row decided, FM would win; the
    // setting 1 shows that the highest channel number does.
    const ChirpCsvImport report = import("Location,Frequency,Mode\n2,36.5,NFM\n1,36.5,FM\n");
    EXPECT_EQ(screen.settings.bandwidth, 1);
    EXPECT_THAT(englishTexts(report.notes), ElementsAre(HasSubstr("NFM of channel 2 applies to all")));
}

TEST_F(ChirpCsvImportTest, ATextWithoutItsColumnsLeavesTheScreenAlone) {
    // A filled channel makes the comparison below notice a table that was cleared before the
    // header had been checked.
    testing::setChannelRow(screen.table, 1, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    const ScreenModel before = screen;
    // Shortened column names are not recognised, and an empty text has no header at all. Both must
    // throw before the screen is touched.
    EXPECT_THROW(import("Loc,Freq\r\n1,36.5\r\n"), ChirpCsvError);
    EXPECT_THROW(import(""), ChirpCsvError);
    EXPECT_EQ(screen, before);
}

// One row that must be refused, with the column to be blamed and a part of the reason. The name
// becomes the suffix of the test's name.
struct RefusedCase {
    const char* name;
    const char*
        row; // Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode
    const char* column;
    const char* reason;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << "{" << c.name << ", row \"" << c.row << "\"}";
}

// Takes the screen and the import helper from the fixture above. WithParamInterface adds only the
// parameter; TestWithParam would bring in a second Test base class.
class ChirpCsvRefusedRowTest : public ChirpCsvImportTest,
                               public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ChirpCsvRefusedRowTest, SkipsTheRowNamingColumnAndReason) {
    // A good channel 1 in row 2 puts the case under test in row 3. It also gives the repeated
    // Location something to collide with.
    const ChirpCsvImport report =
        import(std::string("Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                           "RxDtcsCode,CrossMode,Mode\r\n"
                           "1,36.5,,,,,,,,,,\r\n") +
               GetParam().row + "\r\n");
    // One bad row must not stop the import of the others.
    EXPECT_THAT(report.importedChannels, ElementsAre(1));
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].row, 3);
    EXPECT_EQ(report.skipped[0].column, GetParam().column);
    EXPECT_THAT(englishText(report.skipped[0].reason), HasSubstr(GetParam().reason));
    EXPECT_EQ(rowOf(screen, 2), ChannelRow{});
}

// Most cases use channel 2 and differ from a good row in one thing. TransmitOutOfBand has a valid
// receive frequency, but 36.5 + 3 = 39.5 MHz lies above 38.9875, so Offset is blamed and not
// Frequency. Tone and TSQL cases blame the column their mode reads. When a channel number is
// repeated, the first row keeps it.
INSTANTIATE_TEST_SUITE_P(
    Values, ChirpCsvRefusedRowTest,
    ::testing::Values(
        RefusedCase{"LocationNoNumber", "x,36.5,,,,,,,,,,", "Location", "not a channel number"},
        RefusedCase{"LocationZero", "0,36.5,,,,,,,,,,", "Location", "channels 1 to 16"},
        RefusedCase{"LocationTwice", "1,37,,,,,,,,,,", "Location", "channel 1 already comes from row 2"},
        RefusedCase{"FrequencyWithUnit", "2,36.5MHz,,,,,,,,,,", "Frequency", "\"M\" cannot be typed"},
        RefusedCase{"FrequencyTwoPoints", "2,36..5,,,,,,,,,,", "Frequency", "more than one point"},
        RefusedCase{"FrequencyMissing", "2,,,,,,,,,,,", "Frequency", "no frequency"},
        RefusedCase{"TransmitOutOfBand", "2,36.5,+,3,,,,,,,,", "Offset", "outside the band"},
        RefusedCase{"SplitOutOfBand", "2,36.5,split,146.52,,,,,,,,", "Offset", "outside the band"},
        RefusedCase{"DuplexUnknown", "2,36.5,x,,,,,,,,,", "Duplex", "wants nothing, +, -, split or off"},
        RefusedCase{"ToneNotListed", "2,36.5,,,Tone,67.1,,,,,,", "rToneFreq", "CTCSS tones"},
        RefusedCase{"ToneSquelchNotListed", "2,36.5,,,TSQL,,254.1,,,,,", "cToneFreq", "CTCSS tones"},
        RefusedCase{"DcsNotListed", "2,36.5,,,DTCS,,,017,NN,,,", "DtcsCode", "DCS codes"},
        RefusedCase{"PolarityUnknown", "2,36.5,,,DTCS,,,023,NX,,,", "DtcsPolarity", "NN, NR, RN or RR"},
        RefusedCase{"CrossUnknown", "2,36.5,,,Cross,,,,,,Tone->X,", "CrossMode", "Tone->Tone"},
        RefusedCase{"CrossNoTone", "2,36.5,,,Cross,,,,,,->,", "CrossMode", "Tone->Tone"},
        RefusedCase{"ToneModeUnknown", "2,36.5,,,DTCS-R,,,,,,,", "Tone", "Tone, TSQL, DTCS, Cross"},
        RefusedCase{"ReverseToneSquelch", "2,36.5,,,TSQL-R,,67.0,,,,,", "Tone", "no form in this radio"},
        RefusedCase{"ModeAm", "2,36.5,,,,,,,,,,AM", "Mode", "FM (wide) and NFM (narrow) only"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(ChirpCsvImageTest, TheBandOptionDecidesWhatFitsAndTheRestComesFromTheBase) {
    RadioImage base = testing::craftedImage(0);
    // A marker byte in the alignment data, looked for again below, shows whether the import
    // carries this area over from the base.
    base[RadioImage::kAlignmentAddress + 3] = 0x42;
    const std::string csv = "Location,Frequency\n1,41.5\n2,36.5\n";

    const ChirpCsvImageImport onBaseBand = importChirpCsv(csv, base, std::nullopt); // M4 holds both
    EXPECT_THAT(onBaseBand.report.importedChannels, ElementsAre(1, 2));

    // The option counts bands from 0, so 1 means M2. The same text now loses channel 2, since 36.5
    // MHz lies below 39 MHz.
    const ChirpCsvImageImport onM2 = importChirpCsv(csv, base, 1);
    EXPECT_THAT(onM2.report.importedChannels, ElementsAre(1));
    ASSERT_EQ(onM2.report.skipped.size(), 1u);
    EXPECT_EQ(englishText(onM2.report.skipped[0].message()),
              "row 3, Frequency \"36.5\": outside the band M2:39-42.9875 MHz");
    // The chosen band must be stored in the image as well as used for checking the rows; otherwise
    // the channels would be read against the band of the base.
    EXPECT_EQ(onM2.image[RadioImage::kBandCodeAddress], 0xF5);
    EXPECT_EQ(onM2.image[RadioImage::kAlignmentAddress + 3], 0x42);
    EXPECT_EQ(onM2.image[RadioImage::kSettingsBlock * RadioImage::kBlockSize + 1], 7)
        << "squelch of the base";
    EXPECT_EQ(onM2.image.block(testChannelBlock(1))[3], base.block(testChannelBlock(1))[3])
        << "test channels of the base";
}

} // namespace
} // namespace lowband
