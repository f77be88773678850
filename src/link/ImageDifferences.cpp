// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ImageDifferences.h"

#include "radio/ValueEncodings.h"
#include "settings/FilledText.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <span>

namespace lowband {

namespace {

// Compares two radio images field by field and words the differences for a list or a table.
// fieldMap gives each known field's first address, length and text key; imageDifferences walks the
// chosen area with it and copies the bytes of both images wherever they differ. describeDifference
// and differenceRow then turn one such entry into text, sharing differenceField for the name. The
// map and the walk depend on each other: fields must not overlap, and the walk must land on each
// field's first byte to find it.
struct Field {
    const char* textKey;
    int number;
    int length;
    const char* adjustmentKey = "";
};

// The alignment values by their byte (0x3F0 + index) and the test dialog's name for them.
struct Adjustment {
    int index;
    const char* key;
};
constexpr Adjustment kAdjustments[] = {{0, "Power"}, {1, "NoiseClose"}, {2, "NoiseOpen"},
                                       {3, "RF"},    {4, "QTW"},        {5, "DQTW"},
                                       {7, "Frenq"}, {8, "QTN"},        {9, "DQTN"}};

constexpr int kBlockSize = static_cast<int>(RadioImage::kBlockSize);
constexpr int kChannelsStart = RadioImage::kChannelFirstBlock * kBlockSize;
constexpr int kTestChannelsStart = RadioImage::kTestChannelFirstBlock * kBlockSize;
constexpr int kTestSlots = RadioImage::kTestChannelCount + 1; // the 17th slot is compared too
constexpr int kChannelNumbers = RadioImage::kChannelNumberBlock * kBlockSize;
constexpr int kSettings = RadioImage::kSettingsBlock * kBlockSize;
constexpr int kBandBlock = RadioImage::kBandBlock * kBlockSize;
constexpr int kWrittenEnd = (RadioImage::kLastWrittenBlock + 1) * kBlockSize;

// The fields the tool interprets, by first address; every other byte stands alone.
const std::map<int, Field>& fieldMap() {
    // Built on the first call and shared by all later ones.
    static const std::map<int, Field> fields = [] {
        std::map<int, Field> m;
        for (int n = 1; n <= RadioImage::kChannelCount; ++n) {
            // Channels count from 1 and take 16 bytes each, so channel 7 starts 96 bytes after
            // kChannelsStart. The six fields below have lengths 4, 4, 2, 2, 1 and 3, which fill
            // the 16 bytes without a gap.
            const int at = kChannelsStart + 16 * (n - 1);
            m[at] = {"DiffRx", n, 4};
            m[at + 4] = {"DiffTx", n, 4};
            m[at + 8] = {"DiffRxTone", n, 2};
            m[at + 10] = {"DiffTxTone", n, 2};
            m[at + 12] = {"DiffOptions", n, 1};
            m[at + 13] = {"DiffChannelBytes", n, 3};
        }
        for (int k = 1; k <= kTestSlots; ++k) {
            // Only the two frequencies, the first 8 of a slot's 16 bytes, are named; the other 8
            // have no entry here and are compared byte by byte.
            const int at = kTestChannelsStart + 16 * (k - 1);
            m[at] = {"DiffTestRx", k, 4};
            m[at + 4] = {"DiffTestTx", k, 4};
        }
        m[kChannelNumbers] = {"DiffChannelNumbers", 0, 16};
        m[kSettings] = {"DiffBeepSave", 0, 1};
        m[kSettings + 1] = {"DiffSquelch", 0, 1};
        m[kSettings + 2] = {"DiffMonitor", 0, 1};
        m[kSettings + 3] = {"DiffTimeOut", 0, 1};
        m[kBandBlock + 2] = {"DiffBand", 0, 1};
        m[kBandBlock + 3] = {"DiffModel", 0, 5};
        constexpr int kAlignment = static_cast<int>(RadioImage::kAlignmentAddress);
        // Gives each byte from the alignment address to the image's end an entry of its own, with
        // the address as its number.
        for (int a = kAlignment; a < static_cast<int>(RadioImage::kSize); ++a) {
            m[a] = {"DiffAlignmentByte", a, 1};
        }
        // Must follow the loop above, since it replaces the plain entries of the values that have
        // a name. Index 6 is not in the table, so 0x3F6 stays a DiffAlignmentByte.
        for (const Adjustment& adjustment : kAdjustments) {
            m[kAlignment + adjustment.index] = {"DiffAlignment", kAlignment + adjustment.index, 1,
                                                adjustment.key};
        }
        return m;
    }();
    return fields;
}

} // namespace

std::vector<ImageDifference> imageDifferences(const RadioImage& first, const RadioImage& second,
                                              ImageArea area) {
    std::vector<ImageDifference> differences;
    const auto& fields = fieldMap();
    const int begin = area == ImageArea::Alignment ? static_cast<int>(RadioImage::kAlignmentAddress) : 0;
    const int end = area == ImageArea::Written ? kWrittenEnd : static_cast<int>(RadioImage::kSize);
    for (int address = begin; address < end;) {
        const auto field = fields.find(address);
        // The step equals the field's length: from a DiffRx at address a the walk goes to a + 4,
        // where DiffTx begins. An address without an entry is a field of one byte.
        const int length = field != fields.end() ? field->second.length : 1;
        // Inside the loop these names hide the area's begin and end and mean the byte range of one
        // field; the loop condition still uses the outer end.
        const auto begin = static_cast<std::size_t>(address);
        const auto end = begin + static_cast<std::size_t>(length);
        // One changed byte reports the whole field: a frequency that differs in its last byte is
        // stored with all 4 bytes of both images.
        if (!std::equal(first.bytes().begin() + begin, first.bytes().begin() + end,
                        second.bytes().begin() + begin)) {
            ImageDifference d;
            d.textKey = field != fields.end() ? field->second.textKey : "DiffByte";
            d.number = field != fields.end() ? field->second.number : address;
            d.adjustmentKey = field != fields.end() ? field->second.adjustmentKey : "";
            d.address = address;
            d.first.assign(first.bytes().begin() + begin, first.bytes().begin() + end);
            d.second.assign(second.bytes().begin() + begin, second.bytes().begin() + end);
            differences.push_back(std::move(d));
        }
        address += length;
    }
    return differences;
}

namespace {

bool isAlignment(const ImageDifference& difference) {
    return difference.textKey == "DiffAlignment" || difference.textKey == "DiffAlignmentByte";
}

// The field by what it means: "channel 7 receive frequency", "alignment Battery alarm level (3F0)".
std::string differenceField(const ImageDifference& difference, const LanguageTexts& texts) {
    char address[8];
    if (isAlignment(difference)) {
        std::snprintf(address, sizeof address, "%03X", difference.address);
        // A named value shows its name and address, as in "Battery alarm level (3F0)"; one without
        // a name shows the address alone.
        const std::string name = difference.adjustmentKey.empty()
                                     ? std::string(address)
                                     : texts.text(difference.adjustmentKey) + " (" + address + ")";
        return fillPlaceholders(texts.text(difference.textKey), {name});
    }
    std::snprintf(address, sizeof address, "0x%03X", difference.address);
    // For DiffByte the number is an address, so it is shown in hexadecimal: address 5 becomes
    // 0x005. Other fields show theirs in decimal.
    const std::string number = difference.textKey == "DiffByte" ? address : std::to_string(difference.number);
    return texts.text(TextMessage::of(difference.textKey, number));
}

// A field's bytes as the channel table shows them: MHz, a tone name; bytes
// that hold neither (or no valid one) as hexadecimal.
std::string shownValue(const ImageDifference& difference, const std::vector<std::uint8_t>& bytes) {
    static const std::set<std::string> frequencies = {"DiffRx", "DiffTx", "DiffTestRx", "DiffTestTx"};
    static const std::set<std::string> tones = {"DiffRxTone", "DiffTxTone"};
    try {
        // The fixed-size span takes the pointer without checking how many bytes lie behind it, so
        // the size test has to come first.
        if (frequencies.contains(difference.textKey) && bytes.size() == 4) {
            const std::string mhz = bcdToCellText(std::span<const std::uint8_t, 4>(bytes.data(), 4));
            if (mhz.empty()) {
                return "-";
            }
            // Text with anything but digits and a point is not taken as a frequency and falls
            // through to the hexadecimal form.
            if (mhz.find_first_not_of("0123456789.") == std::string::npos) {
                return mhz;
            }
        }
        if (tones.contains(difference.textKey) && bytes.size() == 2) {
            return wordToToneText(std::span<const std::uint8_t, 2>(bytes.data(), 2));
        }
    } catch (const EncodingError&) {
        // Bytes no cell can show: as they are.
    }
    return spacedHex(bytes);
}

} // namespace

std::string describeDifference(const ImageDifference& difference, const LanguageTexts& texts) {
    // Alignment fields are one byte long, so the first byte is the whole value. An ImageDifference
    // filled elsewhere needs a byte in both vectors too, because at throws on an empty one.
    if (isAlignment(difference)) {
        return differenceField(difference, texts) + ": " + std::to_string(difference.first.at(0)) + " -> " +
               std::to_string(difference.second.at(0));
    }
    return differenceField(difference, texts) + ": " + spacedHex(difference.first) + " -> " +
           spacedHex(difference.second);
}

DifferenceRow differenceRow(const ImageDifference& difference, const LanguageTexts& texts) {
    if (isAlignment(difference)) {
        return {differenceField(difference, texts), std::to_string(difference.first.at(0)),
                std::to_string(difference.second.at(0))};
    }
    // Unlike describeDifference, which gives these fields in hexadecimal, the row shows decoded
    // values where it can. Each side is decoded by itself, so one may show MHz and the other raw
    // bytes.
    return {differenceField(difference, texts), shownValue(difference, difference.first),
            shownValue(difference, difference.second)};
}

} // namespace lowband
