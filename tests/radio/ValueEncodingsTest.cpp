// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ValueEncodings.h"
#include "radio/ToneChoices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>

namespace lowband {
namespace {

struct FrequencyCase {
    const char* text;
    FrequencyBcd bcd;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const FrequencyCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class FrequencyToBcdTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyToBcdTest, GivesPackedBcdLeastSignificantPairFirst) {
    EXPECT_EQ(frequencyToBcd(GetParam().text), GetParam().bcd);
}

INSTANTIATE_TEST_SUITE_P(Examples, FrequencyToBcdTest,
                         ::testing::Values(FrequencyCase{"36.50000", {0x00, 0x00, 0x65, 0x03}},
                                           FrequencyCase{"38.98750", {0x50, 0x87, 0x89, 0x03}},
                                           FrequencyCase{"150.00000", {0x00, 0x00, 0x00, 0x15}},
                                           FrequencyCase{"100.00000", {0x00, 0x00, 0x00, 0x10}},
                                           FrequencyCase{"35.00000", {0x00, 0x00, 0x50, 0x03}},
                                           FrequencyCase{"036.50000", {0x00, 0x00, 0x65, 0x03}},
                                           // A cell shown from non-decimal bytes builds back to them.
                                           FrequencyCase{"3A.50000", {0x00, 0x00, 0xA5, 0x03}}));

TEST(FrequencyToBcd, RefusesTextsOutsideTheFiveDecimalForm) {
    // Encoding neither pads nor rounds: 36.5 has too few decimals and 36.500000 too many, and both
    // are refused rather than adjusted. Typed values have to be brought to five decimals first, as
    // snapToChannelStep does.
    for (const char* text :
         {"36.5", "36", "", ".", "36.500000", "3650.0000", "36.5000x", "1.2.34567", "-6.50000"}) {
        EXPECT_THROW(frequencyToBcd(text), EncodingError) << text;
    }
}

// One frequency has two text forms: the full one of nine characters, and the cell form, which
// drops a single leading zero and is empty for a free entry.
struct BcdTextCase {
    FrequencyBcd bcd;
    const char* frequencyText;
    const char* cellText;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const BcdTextCase& c, std::ostream* os) {
    *os << "\"" << c.frequencyText << "\"";
}

class BcdToFrequencyTextTest : public ::testing::TestWithParam<BcdTextCase> {};

TEST_P(BcdToFrequencyTextTest, GivesNineCharactersAndTheCellForm) {
    EXPECT_EQ(bcdToFrequencyText(GetParam().bcd), GetParam().frequencyText);
    EXPECT_EQ(bcdToCellText(GetParam().bcd), GetParam().cellText);
}

INSTANTIATE_TEST_SUITE_P(Examples, BcdToFrequencyTextTest,
                         ::testing::Values(BcdTextCase{{0x00, 0x00, 0x65, 0x03}, "036.50000", "36.50000"},
                                           BcdTextCase{{0xFF, 0xFF, 0xFF, 0xFF}, "FFF.FFFFF", ""},
                                           BcdTextCase{{0x00, 0x00, 0x00, 0x00}, "000.00000", "00.00000"},
                                           BcdTextCase{{0x00, 0x00, 0x00, 0x15}, "150.00000", "150.00000"},
                                           BcdTextCase{{0x00, 0x00, 0xA5, 0x03}, "03A.50000", "3A.50000"}));

struct ToneCase {
    const char* text;
    ToneWordBytes word;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class ToneWordTest : public ::testing::TestWithParam<ToneCase> {};

// Both directions are checked on the same pair, so a text must come back exactly as it was given.
TEST_P(ToneWordTest, EncodesAndDecodes) {
    EXPECT_EQ(toneToWord(GetParam().text), GetParam().word);
    EXPECT_EQ(wordToToneText(GetParam().word), GetParam().text);
}

// Words are stored low byte first. A tone is its digits with the point left out: 250.3 is the word
// 2503, stored as 03 25. A code carries its polarity in the top digit, 8 for N and C for I, so
// D023N is 8023 and D754I is C754. The OFF word is FFFF.
INSTANTIATE_TEST_SUITE_P(Examples, ToneWordTest,
                         ::testing::Values(ToneCase{"OFF", {0xFF, 0xFF}}, ToneCase{"67.0", {0x70, 0x06}},
                                           ToneCase{"250.3", {0x03, 0x25}}, ToneCase{"100.0", {0x00, 0x10}},
                                           ToneCase{"D023N", {0x23, 0x80}}, ToneCase{"D754I", {0x54, 0xC7}},
                                           // Words no choice shows still build back to their bytes.
                                           ToneCase{"0.0", {0x00, 0x00}}, ToneCase{"0A0.0", {0x00, 0x0A}},
                                           ToneCase{"D9A1N", {0xA1, 0x89}}, ToneCase{"DAC.5", {0xC5, 0xDA}}));

TEST(ToneWord, AllToneChoicesRoundTripToDistinctWords) {
    std::set<ToneWordBytes> words;
    for (const std::string& choice : toneChoices()) {
        const ToneWordBytes word = toneToWord(choice);
        EXPECT_EQ(wordToToneText(word), choice);
        words.insert(word);
    }
    // The set drops duplicates, so its size reaches the number of choices only if no two of them
    // share a word.
    EXPECT_EQ(words.size(), static_cast<std::size_t>(kToneChoiceCount));
}

TEST(ToneWord, EveryWordShownBuildsBackToItself) {
    // The counter must be wider than 16 bits: a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (unsigned value = 0; value <= 0xFFFF; ++value) {
        // Low byte first, as the words are stored: value 0x8023 becomes 23 80.
        const ToneWordBytes word = {static_cast<std::uint8_t>(value & 0xFF),
                                    static_cast<std::uint8_t>(value >> 8)};
        const std::string shown = wordToToneText(word);
        ToneWordBytes built{};
        // ASSERT stops the test at the first bad word; EXPECT could report as many as 65536
        // failures for one mistake.
        ASSERT_NO_THROW(built = toneToWord(shown)) << std::hex << value << " shown as " << shown;
        ASSERT_EQ(built, word) << std::hex << value << " shown as " << shown;
    }
    // Words Dxyz show with a point and are no code.
    EXPECT_EQ(wordToToneText(ToneWordBytes{0x00, 0xD0}), "D00.0");
}

TEST(ToneWord, RefusesTextsWithNoEncoding) {
    // A code needs its D, three digits and a final N or I; a tone needs digits, a point and
    // exactly one decimal. 1234.5 and D000.0 have the right form but five digits, one more than a
    // word of four can hold. OFF counts only in capitals.
    for (const char* text :
         {"", "D023", "D023X", "D02N", "DG23N", "D000.0", "67", "6.70", "1234.5", "67.x", "off", ".0"}) {
        EXPECT_THROW(toneToWord(text), EncodingError) << text;
    }
}

TEST(ToneChoices, HoldOffThirtyNineTonesAndEightyThreeCodesInBothPolarities) {
    const auto choices = toneChoices();
    // ASSERT rather than EXPECT, because the lines below index up to 205 and must not run on a
    // shorter list.
    ASSERT_EQ(choices.size(), 206u);
    EXPECT_EQ(choices[0], "OFF");
    EXPECT_EQ(choices[1], "67.0");
    EXPECT_EQ(choices[39], "250.3");
    EXPECT_EQ(choices[40], "D023N");
    EXPECT_EQ(choices[122], "D754N");
    EXPECT_EQ(choices[123], "D023I");
    EXPECT_EQ(choices[205], "D754I");
    EXPECT_EQ(toneChoiceIndex("D023I"), 123);
    // 0.0 can be encoded, as the word 0000, yet is not offered; being encodable and being a choice
    // are separate questions.
    EXPECT_FALSE(isToneChoice("0.0"));
}

TEST(HexDigits, ConvertBetweenDigitsBitsAndValues) {
    const char* const digits = "0123456789ABCDEF";
    for (int value = 0; value < 16; ++value) {
        const std::optional<std::string> bits = hexDigitToBits(digits[value]);
        // ASSERT guards the dereference of bits on the next line.
        ASSERT_TRUE(bits.has_value());
        EXPECT_EQ(bitsToHexDigit(*bits), std::string(1, digits[value]));
        EXPECT_EQ(hexTextToInt(std::string(1, digits[value])), static_cast<std::uint32_t>(value));
    }
    EXPECT_EQ(hexDigitToBits('5'), "0101");
    EXPECT_EQ(hexDigitToBits('g'), std::nullopt);
    EXPECT_EQ(hexTextToInt("3C0"), 0x3C0u);
    // Empty text counts as zero here, not as an error.
    EXPECT_EQ(hexTextToInt(""), 0u);
    EXPECT_THROW(hexTextToInt("1G"), EncodingError);
    // Nine hex digits starting with 1 do not fit in 32 bits, so they are refused instead of being
    // cut off.
    EXPECT_THROW(hexTextToInt("123456789"), EncodingError);
    EXPECT_THROW(bitsToHexDigit("012"), EncodingError);
    // The length alone is not enough: 0120 has four characters, but 2 is no bit.
    EXPECT_THROW(bitsToHexDigit("0120"), EncodingError);
    EXPECT_EQ(byteToHex(0x0A), "0A");
}

TEST(IsIntegerText, AcceptsWholeSigned64BitNumbersOnly) {
    EXPECT_TRUE(isIntegerText("7300"));
    EXPECT_TRUE(isIntegerText("-12"));
    // The largest signed 64-bit number, 2^63 - 1; the next line goes one above it.
    EXPECT_TRUE(isIntegerText("9223372036854775807"));
    EXPECT_FALSE(isIntegerText("9223372036854775808"));
    EXPECT_FALSE(isIntegerText("7300.5"));
    // The exponent form must be refused although its value is whole. snapBySearch below hands text
    // printed with %.15g to isIntegerText, and large numbers can take this form there.
    EXPECT_FALSE(isIntegerText("1e+16"));
    EXPECT_FALSE(isIntegerText(""));
    EXPECT_FALSE(isIntegerText("12 "));
}

struct SnapCase {
    const char* text;
    const char* snapped;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class SnapToChannelStepTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapToChannelStepTest, GoesToTheNearerRasterPoint) {
    EXPECT_EQ(snapToChannelStep(GetParam().text), GetParam().snapped);
}

// The points are the multiples of 5 kHz and of 6.25 kHz together, 500 and 625 steps of 10 Hz; the
// nearest of either kind wins and a tie goes down. Digits after the fifth decimal still decide:
// 35.0025 is the midpoint between 35.00000 and 35.00500, so 35.0025000001 goes up and
// 35.0024999999 goes down. Rounding to five decimals first would turn both into the tie.
INSTANTIATE_TEST_SUITE_P(
    Rasters, SnapToChannelStepTest,
    ::testing::Values(SnapCase{"36.5", "36.50000"}, SnapCase{"36.503", "36.50500"}, // 200 steps up, 300 down
                      SnapCase{"36.5025", "36.50000"},                              // 250 either way: down
                      SnapCase{"38.9876", "38.98750"},                              // the 6.25 kHz raster
                      SnapCase{"35.00626", "35.00625"},                             // 6.25 kHz, 1 step down
                      SnapCase{"35.01375", "35.01250"}, // tie, 6.25 below, 5 above: down
                      SnapCase{"35.0031", "35.00500"},  // 190 steps up, 310 down
                      SnapCase{"35.00624", "35.00625"}, // 1 step up
                      SnapCase{"150", "150.00000"}, SnapCase{"0", "0.00000"},
                      // More than five decimals: the nearest point, not one 5 kHz away.
                      SnapCase{"36.499999", "36.50000"}, SnapCase{"36.500001", "36.50000"},
                      SnapCase{"37.000004", "37.00000"}, SnapCase{"35.0062499", "35.00625"},
                      SnapCase{"35.0025000001", "35.00500"}, SnapCase{"35.0024999999", "35.00000"},
                      SnapCase{"38.98749999999", "38.98750"}));

// What a search from the typed value in 10 Hz steps finds, each step brought
// to five decimals, a quotient whole when its 15-digit form is: the result a
// five-decimal value has always had.
std::string snapBySearch(double x) {
    // Rounds each step back to five decimals. Without this the binary error of adding 0.00001
    // would grow over hundreds of steps and the search could miss a raster point.
    const auto fixed5 = [](double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%3.5f", value);
        return std::string(text);
    };
    // A frequency is on the raster when dividing it by 5 kHz or by 6.25 kHz gives a whole number.
    // Fifteen significant digits hide the last-bit noise of the division: 36.5 / 0.005 prints as
    // 7300 even if the double is a hair off.
    const auto onRaster = [](double mhz) {
        for (const double step : {0.005, 0.00625}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.15g", mhz / step);
            if (isIntegerText(text)) {
                return true;
            }
        }
        return false;
    };
    // Moves in one direction until a raster point is reached and hands back the number of steps
    // through count. A value already on the raster takes no step and gives 0.
    const auto search = [&](double value, double step, int& count) {
        for (count = 0; !onRaster(value); ++count) {
            value = std::strtod(fixed5(value + step).c_str(), nullptr);
        }
        return value;
    };
    int downSteps = 0;
    int upSteps = 0;
    // Zero is a raster point, so a downward search from a positive value ends there at the latest
    // and never goes negative.
    const double down = search(x, -0.00001, downSteps);
    const double up = search(x, 0.00001, upSteps);
    // The strict comparison sends a tie down: 36.5025 needs 250 steps either way, 250 < 250 is
    // false, and the result is 36.50000.
    return fixed5(upSteps < downSteps ? up : down);
}

TEST(SnapToChannelStep, FiveDecimalValuesSnapAsTheTenHertzSearchDoes) {
    // A whole period of the combined raster (25 kHz) in 10 Hz steps, at three places of the range.
    for (const int start : {0, 3500000, 9987500}) {
        // 2500 is the least common multiple of 500 and 625, and each start is a multiple of it, so
        // both ends of the span lie on both rasters.
        for (int tenHz = start; tenHz <= start + 2500; ++tenHz) {
            char text[32];
            std::snprintf(text, sizeof text, "%.5f", tenHz / 100000.0);
            // The text and the double come from the same count of 10 Hz steps, so both methods
            // start from the same five-decimal value. ASSERT ends the run at the first difference.
            ASSERT_EQ(snapToChannelStep(text), snapBySearch(tenHz / 100000.0)) << text;
        }
    }
}

TEST(SnapToChannelStep, LeavesEveryRasterPointOfBothRastersUnchanged) {
    // 125 is the greatest common divisor of 500 and 625, so this stride meets every point of both
    // rasters between 35 and 36 MHz.
    for (int tenHz = 3500000; tenHz <= 3600000; tenHz += 125) {
        char text[32];
        std::snprintf(text, sizeof text, "%.5f", tenHz / 100000.0);
        // Skips the stops that lie on neither raster: 3500125 is left out, 3500500 and 3500625 are
        // tested.
        if (tenHz % 500 == 0 || tenHz % 625 == 0) {
            EXPECT_EQ(snapToChannelStep(text), text);
        }
    }
}

TEST(SnapToChannelStep, RefusesTextsThatAreNoNumber) {
    // A decimal comma is not taken for a point, and the twenty nines are refused although they are
    // all digits.
    for (const char* text : {".", "1.2.3", "", "36,5", "abc", "99999999999999999999"}) {
        EXPECT_THROW(snapToChannelStep(text), EncodingError) << text;
    }
}

// lowEdge is the band's lower limit as a five-decimal text. It is expected after the call whether
// or not the frequency is in the band.
struct BandRangeCase {
    const char* frequency;
    const char* band;
    bool inBand;
    const char* lowEdge;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const BandRangeCase& c, std::ostream* os) {
    *os << "\"" << c.frequency << "\" in \"" << c.band << "\"";
}

class InBandRangeTest : public ::testing::TestWithParam<BandRangeCase> {};

TEST_P(InBandRangeTest, TestsTheEdgesReadFromTheItemTextAndSetsTheLowEdge) {
    // Starts from the initial text, so the comparison below sees what the call itself wrote.
    // inBandRange has two results: the answer it returns and the low edge it leaves in this
    // string.
    std::string lowEdge(kInitialBandLowEdgeText);
    EXPECT_EQ(inBandRange(GetParam().frequency, GetParam().band, lowEdge), GetParam().inBand);
    EXPECT_EQ(lowEdge, GetParam().lowEdge);
    // The variant without the string must give the same answer for the same input.
    EXPECT_EQ(inBandRangeKeepingLowEdge(GetParam().frequency, GetParam().band), GetParam().inBand);
}

// Both limits belong to the band: 35 and 38.9875 are in, while 34.99999 and 38.98751, each 10 Hz
// beyond, are out. The limits are the numbers between the colon and the space before MHz, divided
// by the hyphen. For 36.00001 in M6 the answer is false, yet the low edge still becomes 30.00000.
INSTANTIATE_TEST_SUITE_P(Edges, InBandRangeTest,
                         ::testing::Values(BandRangeCase{"38.9875", "M1:35-38.9875 MHz", true, "35.00000"},
                                           BandRangeCase{"38.98751", "M1:35-38.9875 MHz", false, "35.00000"},
                                           BandRangeCase{"35", "M1:35-38.9875 MHz", true, "35.00000"},
                                           BandRangeCase{"34.99999", "M1:35-38.9875 MHz", false, "35.00000"},
                                           BandRangeCase{"35", "M4:35-47 MHz", true, "35.00000"},
                                           BandRangeCase{"47.00000", "M4:35-47 MHz", true, "35.00000"},
                                           BandRangeCase{"47.00001", "M4:35-47 MHz", false, "35.00000"},
                                           BandRangeCase{"25", "M5:25-31 MHz", true, "25.00000"},
                                           BandRangeCase{"36.00001", "M6:30-36 MHz", false, "30.00000"},
                                           BandRangeCase{"42.9875", "M2:39-42.9875 MHz", true, "39.00000"},
                                           BandRangeCase{"43", "M3:43-46.9875 MHz", true, "43.00000"}));

TEST(InBandRange, RefusesAFrequencyThatIsNoNumberAndABandWithoutLimits) {
    std::string lowEdge(kInitialBandLowEdgeText);
    EXPECT_THROW(inBandRange(".", "M1:35-38.9875 MHz", lowEdge), EncodingError);
    EXPECT_THROW(inBandRange("36..5", "M1:35-38.9875 MHz", lowEdge), EncodingError);
    // This item text lacks the colon before the limits and the next one the hyphen between them;
    // neither can be split into two limits, and that is an error rather than an answer of out of
    // band.
    EXPECT_THROW(inBandRange("36", "M1 35-38.9875 MHz", lowEdge), EncodingError);
    EXPECT_THROW(inBandRange("36", "M1:35 38.9875", lowEdge), EncodingError);
    EXPECT_THROW(inBandRange("36", "", lowEdge), EncodingError);
}

TEST(ReadFrequencyNumber, NamesTheTextThatIsNoNumber) {
    EXPECT_DOUBLE_EQ(readFrequencyNumber("36.503"), 36.503);
    EXPECT_DOUBLE_EQ(readFrequencyNumber(".5"), 0.5);
    try {
        readFrequencyNumber("1.2.3");
        // Reached only if nothing was thrown; without it a call that accepted the text would let
        // the test pass unnoticed.
        FAIL() << "no error";
    } catch (const EncodingError& error) {
        // The message must quote the text as typed, so that the user can see which entry is meant.
        EXPECT_NE(std::string(error.what()).find("\"1.2.3\""), std::string::npos);
    }
}

TEST(FrequencyUnits, CountsTensOfHertzExactly) {
    // One unit is 10 Hz, or 0.00001 MHz, so 36.503 MHz is 3650300 units. Whole units let raster
    // tests use exact integer remainders.
    EXPECT_EQ(frequencyUnits("36.503"), 3650300);
    // 0.1 and 0.7 have no exact binary form; the units must still come out whole.
    EXPECT_EQ(frequencyUnits("38.98750"), 3898750);
    EXPECT_EQ(frequencyUnits("0.7"), 70000);
    EXPECT_EQ(frequencyUnits("150"), 150 * kTenHzPerMHz);
    // 40.00625 MHz is 4000625 units, which is 6401 * 625, so it lies on the 6.25 kHz raster
    // without a remainder.
    EXPECT_EQ(frequencyUnits("40.00625") % kRaster6250Hz, 0);
    // frequencyToBcd takes hex digits so that odd bytes can be built back, but such a text has no
    // numeric value and is refused here.
    EXPECT_THROW(frequencyUnits("3A.5"), EncodingError);
}

struct FlagsCase {
    int bandwidth;
    const char* shift;
    const char* busy;
    std::uint8_t byte;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const FlagsCase& c, std::ostream* os) {
    *os << "bandwidth " << c.bandwidth << ", shift " << c.shift << ", busy " << c.busy;
}

class ChannelFlagsTest : public ::testing::TestWithParam<FlagsCase> {};

// Bits 0 and 1 are inverted: YES for busy clears bit 0 and YES for shift clears bit 1, while
// bandwidth index 1 sets bit 2. Starting from 0xFB for index 0 with NO and NO, busy YES gives
// 0xFA, shift YES as well gives 0xF8, and index 1 with NO and NO gives 0xFF.
TEST_P(ChannelFlagsTest, EncodeAndReadBack) {
    const FlagsCase& c = GetParam();
    EXPECT_EQ(channelFlagsByte(c.bandwidth, c.shift, c.busy), c.byte);
    const ChannelFlagsView view = readChannelFlags(c.byte);
    EXPECT_EQ(view.bandwidthIndex, c.bandwidth);
    // The text read back is normalised: "yes" or an empty text was encoded as NO, so NO is what
    // returns, not the text given.
    EXPECT_EQ(view.busy, std::string(c.busy) == "YES" ? "YES" : "NO");
    EXPECT_EQ(view.shift, std::string(c.shift) == "YES" ? "YES" : "NO");
}

INSTANTIATE_TEST_SUITE_P(Bits, ChannelFlagsTest,
                         ::testing::Values(FlagsCase{0, "NO", "YES", 0xFA}, FlagsCase{0, "NO", "NO", 0xFB},
                                           FlagsCase{1, "NO", "NO", 0xFF}, FlagsCase{0, "YES", "YES", 0xF8},
                                           FlagsCase{1, "YES", "NO", 0xFD},
                                           // Only exactly "YES" counts as YES.
                                           FlagsCase{0, "yes", "", 0xFB}));

TEST(ChannelFlags, IgnoreTheHighDigitAndBitThree) {
    // 0x0A and 0xF2 share only their low three bits, 010: bit 0 clear means busy YES, bit 1 set
    // means shift NO, and bit 2 clear means bandwidth index 0.
    EXPECT_EQ(readChannelFlags(0x0A), readChannelFlags(0xF2));
    EXPECT_EQ(readChannelFlags(0x0A), (ChannelFlagsView{"YES", "NO", 0}));
}

TEST(BeepAndBatterySave, CodeFollowsTheJoinedItemIndexes) {
    // The code is 3 - beep - 2 * batterySave: index 1 of beep clears bit 0 and index 1 of battery
    // save clears bit 1, so 1 and 0 give 2.
    EXPECT_EQ(beepAndBatterySaveCode(0, 0), 3);
    EXPECT_EQ(beepAndBatterySaveCode(0, 1), 1);
    EXPECT_EQ(beepAndBatterySaveCode(1, 0), 2);
    EXPECT_EQ(beepAndBatterySaveCode(1, 1), 0);
    for (int beep = 0; beep < 2; ++beep) {
        for (int batterySave = 0; batterySave < 2; ++batterySave) {
            FunctionSettings settings;
            // Both fields start at the opposite of the expected index, so a field that the call
            // fails to set is noticed.
            settings.beep = 1 - beep;
            settings.batterySave = 1 - batterySave;
            applyBeepAndBatterySaveCode(beepAndBatterySaveCode(beep, batterySave), settings);
            EXPECT_EQ(settings.beep, beep);
            EXPECT_EQ(settings.batterySave, batterySave);
        }
    }
}

TEST(BeepAndBatterySave, CodeAboveThreeChangesNeither) {
    FunctionSettings settings;
    settings.beep = 1;
    applyBeepAndBatterySaveCode(0x04, settings);
    // Compares the whole struct with fresh settings that differ only in beep, so a change to any
    // compared field fails, not just to these two.
    EXPECT_EQ(settings, [] {
        FunctionSettings expected;
        expected.beep = 1;
        return expected;
    }());
}

// The byte's two hex digits are read as a decimal number, so 0x10 means 10 and not 16. With the
// flag true, 0x0A is accepted as 10 as well; without it, the letter leaves no index. 0x1B gives
// none even with the flag.
TEST(SettingsByteToIndex, ReadsTheHexTextAsDecimal) {
    EXPECT_EQ(settingsByteToIndex(0x09, false), 9);
    EXPECT_EQ(settingsByteToIndex(0x10, false), 10);
    EXPECT_EQ(settingsByteToIndex(0x0A, true), 10);
    EXPECT_EQ(settingsByteToIndex(0x0A, false), std::nullopt);
    EXPECT_EQ(settingsByteToIndex(0x1B, true), std::nullopt);
}

} // namespace
} // namespace lowband
