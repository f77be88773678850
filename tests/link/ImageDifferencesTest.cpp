// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ImageDifferences.h"

#include "radio/ValueEncodings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

namespace lowband {

// Checks how two radio images are compared and how each difference is worded. A test changes
// chosen bytes in one of two equal images; imageDifferences then returns one entry per changed
// field, and describeDifference or differenceRow turns it into a line of text or the cells of a
// table. The area argument decides which part of the image counts. This printer stands outside the
// unnamed namespace, beside the type it prints, because GoogleTest looks it up there.
void PrintTo(const DifferenceRow& row, std::ostream* os) {
    *os << "{" << row.field << " | " << row.first << " | " << row.second << "}";
}

namespace {

// Keeps the order that imageDifferences returns, so the tests fix the order of the lines as well
// as their words.
std::vector<std::string> described(const RadioImage& a, const RadioImage& b,
                                   ImageArea area = ImageArea::Written) {
    std::vector<std::string> lines;
    for (const ImageDifference& d : imageDifferences(a, b, area)) {
        lines.push_back(describeDifference(d, LanguageTexts()));
    }
    return lines;
}

TEST(ImageDifferences, OneChannelOneSettingAndOneUnknownByteAreExactlyThreeLines) {
    RadioImage a;
    a.bytes().fill(0xFF);
    RadioImage b = a;
    // Channels take 16 bytes each from 0x010, so channel 7 starts at 0x070 and this is 0x072, the
    // third of the four frequency bytes. The field is still reported whole, with all four bytes.
    b[0x010 + 16 * 6 + 2] = 0x37; // channel 7, receive frequency
    b[0x3C1] = 0x05;              // squelch
    b[0x300] = 0x12;              // inside the radio's own data
    // The lines come in address order, 0x072, 0x300, 0x3C1, and not in the order of the changes
    // above.
    EXPECT_EQ(described(a, b), (std::vector<std::string>{
                                   "channel 7 receive frequency: FF FF FF FF -> FF FF 37 FF",
                                   "byte 0x300: FF -> 12",
                                   "squelch: FF -> 05",
                               }));
}

// The verify table shows values as the channel table does; bytes no cell can
// show, and fields no screen shows, stay bytes.
TEST(ImageDifferences, TableRowsShowFrequenciesInMHzTonesByNameAndOtherFieldsAsBytes) {
    RadioImage a;
    a.bytes().fill(0xFF);
    RadioImage b = a;
    const std::size_t channel3 = 0x010 + 16 * 2;
    for (std::size_t at : {channel3, channel3 + 4}) { // receive and transmit 36.50000 ...
        // The cast is there because iterators are advanced by a signed distance, while at is
        // unsigned.
        std::ranges::copy(frequencyToBcd("36.50000"), b.bytes().begin() + static_cast<std::ptrdiff_t>(at));
    }
    // A and B are not decimal digits, so this one byte makes the whole transmit frequency
    // unshowable and its cell falls back to bytes.
    b[channel3 + 4] = 0xAB; // ... the transmit one then not decimal
    // The tone is stored low byte first: 70 06 reads as 0670, that is 67.0.
    b[channel3 + 8] = 0x70;    // receive tone 67.0
    b[channel3 + 9] = 0x06;
    b[0x3C1] = 0x05;           // squelch
    const std::string transmitBytes =
        spacedHex(std::span<const std::uint8_t>(b.bytes()).subspan(channel3 + 4, 4));
    // Makes sure the expected text really begins with the byte that is not decimal.
    ASSERT_EQ(transmitBytes.substr(0, 2), "AB");
    std::vector<DifferenceRow> rows;
    for (const ImageDifference& d : imageDifferences(a, b)) {
        rows.push_back(differenceRow(d, LanguageTexts()));
    }
    // The old FF bytes appear in three ways: "-" for a frequency, OFF for a tone, and plain FF for
    // the squelch, which the table shows as bytes.
    EXPECT_EQ(rows, (std::vector<DifferenceRow>{
                        {"channel 3 receive frequency", "-", "36.50000"},
                        {"channel 3 transmit frequency", "-", transmitBytes},
                        {"channel 3 receive tone", "OFF", "67.0"},
                        {"squelch", "FF", "05"},
                    }));
}

// The bytes a write never sends count in the whole image alone; the alignment
// values are named by their adjustment, in decimal.
TEST(ImageDifferences, TheWholeImageNamesAlignmentValuesByAdjustment) {
    RadioImage a;
    a.bytes().fill(0x20);
    a[0x3F0] = 120;
    RadioImage b = a;
    b[0x3F0] = 118;  // battery alarm level
    b[0x3F5] = 0x21; // DCS deviation, wide
    b[0x3F6] = 0x00; // no adjustment of its own
    b[0x3E0] = 0x00; // block 124, never written

    // The default area is the written one. Every change lies at 0x3E0 or above, which is 992 = 124
    // * 8, so none of them counts.
    EXPECT_TRUE(imageDifferences(a, b).empty());
    // The plain byte is shown in hexadecimal but the alignment values in decimal, so 0x20 -> 0x21
    // reads 32 -> 33.
    EXPECT_EQ(described(a, b, ImageArea::Whole), (std::vector<std::string>{
                                                     "byte 0x3E0: 20 -> 00",
                                                     "alignment Battery alarm level (3F0): 120 -> 118",
                                                     "alignment DCS deviation, wide (3F5): 32 -> 33",
                                                     "alignment byte 3F6: 32 -> 0",
                                                 }));
    EXPECT_EQ(described(a, b, ImageArea::Alignment), (std::vector<std::string>{
                                                         "alignment Battery alarm level (3F0): 120 -> 118",
                                                         "alignment DCS deviation, wide (3F5): 32 -> 33",
                                                         "alignment byte 3F6: 32 -> 0",
                                                     }));
    // This address is 961, in block 120, which a write does send. The count stays at 3 only if the
    // alignment area leaves it out.
    b[0x3C1] = 0x05;
    EXPECT_EQ(described(a, b, ImageArea::Alignment).size(), 3u) << "the alignment area alone";
}

// Each field by what it means, found from one byte changed in it.
struct FieldCase {
    // The expected number is that of the channel or test entry, the address itself for DiffByte,
    // and 0 for a field that exists once.
    int address;
    const char* key;
    int number;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << "{address 0x" << std::hex << std::uppercase << std::setfill('0') << std::setw(3) << c.address
        << std::dec << ", " << c.key << ", " << c.number << "}";
}

class FieldNames : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldNames, NameTheField) {
    RadioImage a;
    RadioImage b;
    // Both images start out equal, so this byte is the only difference; it has to be a value that
    // a new image does not hold there.
    b[static_cast<std::size_t>(GetParam().address)] = 0x01;
    const auto differences = imageDifferences(a, b);
    // Fatal, since the lines below read the first entry.
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].textKey, GetParam().key);
    EXPECT_EQ(differences[0].number, GetParam().number);
}

// The addresses fall in the middle or at the end of fields as well as at the start. Channel 16
// begins at 0x010 + 16 * 15 = 0x100, so 0x109 is the second byte of its receive tone. 0x138 comes
// right after the two frequencies of test entry 3 and is named by address only.
INSTANTIATE_TEST_SUITE_P(
    Map, FieldNames,
    ::testing::Values(FieldCase{0x010, "DiffRx", 1}, FieldCase{0x017, "DiffTx", 1},
                      FieldCase{0x109, "DiffRxTone", 16}, FieldCase{0x10B, "DiffTxTone", 16},
                      FieldCase{0x01C, "DiffOptions", 1}, FieldCase{0x01D, "DiffChannelBytes", 1},
                      FieldCase{0x130, "DiffTestRx", 3}, FieldCase{0x134, "DiffTestTx", 3},
                      FieldCase{0x210, "DiffTestRx", 17}, FieldCase{0x138, "DiffByte", 0x138},
                      FieldCase{0x285, "DiffChannelNumbers", 0}, FieldCase{0x3C0, "DiffBeepSave", 0},
                      FieldCase{0x3C2, "DiffMonitor", 0}, FieldCase{0x3C3, "DiffTimeOut", 0},
                      FieldCase{0x3D2, "DiffBand", 0}, FieldCase{0x3D5, "DiffModel", 0},
                      FieldCase{0x000, "DiffByte", 0}));

TEST(ImageDifferences, BlocksAfter122AreNotCompared) {
    RadioImage a;
    RadioImage b;
    // 123 * 8 = 984 = 0x3D8, so every byte from there to the end differs and 0x3D7 is the last one
    // compared.
    for (std::size_t i = 123 * 8; i < RadioImage::kSize; ++i) {
        b[i] = 0x55;
    }
    EXPECT_TRUE(imageDifferences(a, b).empty());
}

} // namespace
} // namespace lowband
