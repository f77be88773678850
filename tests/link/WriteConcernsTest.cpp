// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WriteConcerns.h"

#include "radio/Bands.h"
#include "radio/ValueEncodings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace lowband {
namespace {

// Checks which doubts writeConcerns raises about a radio memory and how describeConcern words
// them. The tests start from soundMemory, an image that raises none, overwrite a few bytes with
// put and compare the complete list of lines from described. A concern too many therefore fails a
// test just as a missing one does, and so does a wrong order.
constexpr std::size_t kChannel1 = 0x010;
// Channel n starts at 0x010 + (n - 1) * 16, which puts channel 16 at 0x100.
constexpr std::size_t kChannel16 = 0x010 + 15 * 16;

// A band M1 memory: channel 1 and 16 programmed in band with tones of the list, the rest free.
RadioImage soundMemory() {
    RadioImage image;
    // FF in the receive frequency marks a channel as free, so channels 2 to 15 stay out of the
    // checks.
    image.bytes().fill(0xFF);
    image[RadioImage::kBandCodeAddress] = bandCode(0);
    for (const std::size_t at : {kChannel1, kChannel16}) {
        // Within a channel, receive frequency is at +0, transmit at +4, receive tone at +8 and
        // transmit tone at +10. The two frequencies are the very edges of M1, so the sound image
        // also shows that both edges count as in band.
        std::ranges::copy(frequencyToBcd("35.00000"), image.bytes().begin() + at);
        std::ranges::copy(frequencyToBcd("38.98750"), image.bytes().begin() + at + 4);
        std::ranges::copy(toneToWord("67.0"), image.bytes().begin() + at + 8);
        std::ranges::copy(toneToWord("D754I"), image.bytes().begin() + at + 10);
    }
    return image;
}

// The copy has no bounds check: address plus length must stay within the image.
void put(RadioImage& image, std::size_t address, std::vector<std::uint8_t> bytes) {
    std::ranges::copy(bytes, image.bytes().begin() + address);
}

std::vector<std::string> described(const RadioImage& image) {
    std::vector<std::string> lines;
    for (const WriteConcern& concern : writeConcerns(image)) {
        // Described with an empty table of texts, so the expected lines are the wording used when
        // no language is loaded.
        lines.push_back(describeConcern(concern, LanguageTexts()));
    }
    return lines;
}

TEST(WriteConcerns, ChannelsInBandWithListedTonesAndFreeChannelsOfAnyBytesHaveNone) {
    RadioImage image = soundMemory();
    EXPECT_TRUE(writeConcerns(image).empty());
    // A free channel (receive FF) is not sent to the air, whatever else it holds.
    put(image, kChannel1 + 16, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x50, 0x01, 0x00});
    // No transmit frequency: receive only.
    put(image, kChannel16 + 4, {0xFF, 0xFF, 0xFF, 0xFF});
    // gtest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(writeConcerns(image).empty()) << described(image).front();
}

struct ConcernCase {
    const char* name;
    std::size_t address;
    // Values are stored low byte first. The bytes 00 50 49 03 read backwards as 03 49 50 00, which
    // is 34.95000 MHz, and the tone bytes 00 30 read as 3000, which is 300.0 Hz.
    std::vector<std::uint8_t> bytes;
    // The complete list, so the untouched channel and fields must add nothing.
    std::vector<std::string> expected;
};

void PrintTo(const ConcernCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteConcernCase : public ::testing::TestWithParam<ConcernCase> {};

TEST_P(WriteConcernCase, IsNamedByChannelAndField) {
    RadioImage image = soundMemory();
    put(image, GetParam().address, GetParam().bytes);
    EXPECT_EQ(described(image), GetParam().expected);
}

// The case just above the top edge uses 38.98800 MHz, only 0.0005 MHz over the limit of 38.9875,
// so a check that rounds to coarser steps would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteConcernCase,
    ::testing::Values(
        ConcernCase{"ReceiveAboveTheBand",
                    kChannel1,
                    {0x00, 0x00, 0x00, 0x05},
                    {"channel 1 receive frequency: 50.00000 MHz lies outside M1:35-38.9875 MHz"}},
        ConcernCase{"TransmitBelowTheBand",
                    kChannel16 + 4,
                    {0x00, 0x50, 0x49, 0x03},
                    {"channel 16 transmit frequency: 34.95000 MHz lies outside M1:35-38.9875 MHz"}},
        ConcernCase{"ReceiveJustAboveTheTopEdge",
                    kChannel1,
                    {0x00, 0x88, 0x89, 0x03},
                    {"channel 1 receive frequency: 38.98800 MHz lies outside M1:35-38.9875 MHz"}},
        ConcernCase{"HexadecimalDigits",
                    kChannel1,
                    {0x00, 0x00, 0x6A, 0x03},
                    {"channel 1 receive frequency: 36.A0000 holds digits that are not decimal"}},
        ConcernCase{"ToneOfATenthOfAHertz",
                    kChannel1 + 8,
                    {0x01, 0x00},
                    {"channel 1 receive tone: 0.1 is no item of the tone list"}},
        ConcernCase{"ToneOf300Hertz",
                    kChannel16 + 10,
                    {0x00, 0x30},
                    {"channel 16 transmit tone: 300.0 is no item of the tone list"}},
        ConcernCase{"ToneFFF",
                    kChannel1 + 10,
                    {0xFF, 0x0F},
                    {"channel 1 transmit tone: 0FF.F is no item of the tone list"}},
        ConcernCase{"Dcs999",
                    kChannel1 + 8,
                    {0x99, 0x89},
                    {"channel 1 receive tone: D999N is no item of the tone list"}},
        // No band to hold the frequencies against: only the code is told.
        ConcernCase{
            "BandCodeOfNoBand", RadioImage::kBandCodeAddress, {0xF1}, {"band: the code F1 names no band"}}),
    [](const ::testing::TestParamInfo<ConcernCase>& info) { return std::string(info.param.name); });

// Moving the band to M3 puts all four programmed frequencies outside, and one tone is spoiled as
// well. The tone of channel 1 must come before the frequencies of channel 16, so the list goes
// channel by channel and not by kind of concern.
TEST(WriteConcerns, AreListedInChannelOrderAgainstTheImagesBand) {
    RadioImage image = soundMemory();
    image[RadioImage::kBandCodeAddress] = bandCode(2); // M3: 43-46.9875 MHz
    put(image, kChannel1 + 8, {0x01, 0x00});
    EXPECT_EQ(described(image),
              (std::vector<std::string>{
                  "channel 1 receive frequency: 35.00000 MHz lies outside M3:43-46.9875 MHz",
                  "channel 1 transmit frequency: 38.98750 MHz lies outside M3:43-46.9875 MHz",
                  "channel 1 receive tone: 0.1 is no item of the tone list",
                  "channel 16 receive frequency: 35.00000 MHz lies outside M3:43-46.9875 MHz",
                  "channel 16 transmit frequency: 38.98750 MHz lies outside M3:43-46.9875 MHz",
              }));
}

} // namespace
} // namespace lowband
