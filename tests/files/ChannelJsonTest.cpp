// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CraftedChannels.h"

#include "files/ChannelJson.h"
#include "files/FreshImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace lowband {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Address of the first settings byte; kSettings + n is byte n of that block.
constexpr std::size_t kSettings = RadioImage::kSettingsBlock * RadioImage::kBlockSize;

// An image as a radio might hold it: bytes no save writes, a frequency with
// hexadecimal digits, a tone that is no tone choice, a settings byte that names
// no item, a band code that names no band, alignment values.
RadioImage radioLikeImage() {
    RadioImage image = testing::craftedImage(1);
    for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
        // The 16 channel records of 16 bytes keep the crafted channels. Everything else gets a
        // pattern first, and the lines below then put chosen values over it.
        const bool channelRecord = a >= 0x010 && a < 0x110;
        if (!channelRecord) {
            image[a] = static_cast<std::uint8_t>(a * 7 + 3);
        }
    }
    // The record of channel n starts at n * 0x10. Its frequency has two digits a byte, lowest byte
    // first: 00 00 A5 03 reads backwards as 03A50000, shown as 3A.50000.
    image[0x020] = 0x00; // channel 2 receive 3A.50000
    image[0x021] = 0x00;
    image[0x022] = 0xA5;
    image[0x023] = 0x03;
    image[0x028] = 0x00; // channel 2 receive tone word 0000: "0.0"
    image[0x029] = 0x00;
    image[0x0F4] = 0x12; // channel 15 is empty, with odd bytes in its record
    image[0x0FC] = 0x5F;
    image[0x021A] = 0x77;        // beyond the 16 test channels
    image[kSettings + 0] = 0x04; // names no beep and battery-save items
    image[kSettings + 1] = 0x05;
    image[kSettings + 3] = 0x10; // shown as item 10, but a save would store 0A
    image[RadioImage::kBandCodeAddress] = 0x00;
    // Every third slot is emptied by its first four bytes alone, the receive frequency, while the
    // rest keeps the pattern. The others receive on 36.51250, stored as 50 12 65 03, and have no
    // transmit frequency, which is four times FF.
    for (int slot = 1; slot <= RadioImage::kTestChannelCount; ++slot) {
        const auto block = image.block(testChannelBlock(slot));
        if (slot % 3 == 0) {
            std::fill(block.begin(), block.begin() + 4, 0xFF);
        } else {
            const std::array<std::uint8_t, 8> frequencies = {0x50, 0x12, 0x65, 0x03, 0xFF, 0xFF, 0xFF, 0xFF};
            std::copy(frequencies.begin(), frequencies.end(), block.begin());
        }
    }
    return image;
}

// Channels and test frequencies are counted from 0 here, so channels[1] is channel 2 and
// testFrequencies[2] is slot 3. What the window shows is described even where it is no valid
// choice, such as the frequency 3A.50000; a setting that names no item is left out.
TEST(ChannelJsonTest, DescribesWhatTheWindowShows) {
    const ChannelJson json = channelJsonFromImage(radioLikeImage());
    EXPECT_EQ(json.bandCode, 0x00);
    ASSERT_TRUE(json.channels[1]);
    EXPECT_EQ(json.channels[1]->rx, "3A.50000");
    EXPECT_EQ(json.channels[1]->rxTone, (ToneCell{ToneCell::Kind::Ctcss, "0.0", false}));
    EXPECT_EQ(json.channels[14], ChannelJsonChannel{}) << "channel 15 is empty";
    EXPECT_EQ(json.channels[4]->tx, std::nullopt) << "channel 5 is receive only";
    EXPECT_EQ(json.channels[5]->rxTone, (ToneCell{ToneCell::Kind::Dcs, "754", true}));
    EXPECT_EQ(json.channels[15]->busyLock, true);
    EXPECT_EQ(json.channels[15]->beatShift, true);
    EXPECT_FALSE(json.settings.contains("beep")) << "byte 0 holds 04, which names no item";
    EXPECT_FALSE(json.settings.contains("batterySave"));
    EXPECT_FALSE(json.settings.contains("timeOut"));
    EXPECT_EQ(json.settings.at("squelch"), 5);
    EXPECT_EQ(json.settings.at("bandwidth"), 1);
    EXPECT_EQ(json.testFrequencies[0], (ChannelJsonTestFrequency{"36.51250", std::nullopt}));
    // Slot 3 has no receive frequency, which alone makes it empty; the pattern bytes left in its
    // transmit field are not reported.
    EXPECT_EQ(json.testFrequencies[2], ChannelJsonTestFrequency{});
    // The alignment begins at 0x3F0, so entry 3 is address 0x3F3: 1011 * 7 + 3 = 7080, whose low
    // byte is A8.
    EXPECT_EQ(json.alignment[3], static_cast<std::uint8_t>(0x3F3 * 7 + 3));
}

// Bytes the document cannot express must come from the base image. Settings byte 3 shows the need:
// it holds 10, and storing it anew as item 10 would turn it into 0A.
TEST(ChannelJsonTest, StoresBackIntoTheSameBytesOverItsOwnImage) {
    const RadioImage image = radioLikeImage();
    const ChannelJsonImport stored = imageFromChannelJson(channelJsonFromImage(image), image);
    EXPECT_THAT(stored.problems, ::testing::IsEmpty());
    EXPECT_EQ(stored.image.bytes(), image.bytes());
}

// The parameter is the bandwidth item of the crafted image: 0 for wide, 1 for narrow.
class ChannelJsonRoundTripTest : public ::testing::TestWithParam<int> {};

TEST_P(ChannelJsonRoundTripTest, GivesBackTheChannelBlocksOverANewImage) {
    const RadioImage crafted = testing::craftedImage(GetParam());
    // The base is a new image and not the crafted one, so a value missing from the document cannot
    // be filled in from the original.
    const ChannelJsonImport stored =
        imageFromChannelJson(channelJsonFromImage(crafted), freshImage(testing::kCraftedBand));
    EXPECT_THAT(stored.problems, ::testing::IsEmpty());
    EXPECT_EQ(testing::channelBlocks(stored.image), testing::channelBlocks(crafted));
    EXPECT_EQ(stored.image.bytes(), crafted.bytes())
        << "a saved image holds nothing else the document leaves out";
}

INSTANTIATE_TEST_SUITE_P(Bandwidths, ChannelJsonRoundTripTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Wide" : "Narrow";
                         });

// Small documents a user writes by hand: what each stores, its own document
// stores again, byte for byte.
TEST(ChannelJsonTest, TheDocumentOfAnImportedDocumentStoresTheSameBytes) {
    // Without a frequency the channel is still present in the document, but empty, which is not
    // the same as a channel the document does not name. The transmit frequency is copied from
    // given.rx because `rx` has been moved from by then.
    const auto channel = [](std::optional<std::string> rx, std::optional<bool> busy = std::nullopt) {
        ChannelJsonChannel given;
        given.rx = std::move(rx);
        given.tx = given.rx;
        given.busyLock = busy;
        return given;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, ChannelJsonChannel>> channels;
        std::optional<int> bandwidth;
    };
    const Case cases[] = {
        {"an empty channel and narrow", {{1, channel(std::nullopt)}}, 1},
        {"one channel and narrow", {{3, channel("36.50000")}}, 1},
        {"narrow alone", {}, 1},
        {"one busy-locked channel", {{16, channel("37.12500", true)}}, std::nullopt},
        {"two channels and wide", {{1, channel("35.00000")}, {2, channel(std::nullopt)}}, 0},
    };
    for (const Case& c : cases) {
        ChannelJson json;
        for (const auto& [number, given] : c.channels) {
            // The cases count channels from 1 as the user does, the array from 0.
            json.channels[static_cast<std::size_t>(number - 1)] = given;
        }
        if (c.bandwidth) {
            json.settings["bandwidth"] = *c.bandwidth;
        }
        const ChannelJsonImport first = imageFromChannelJson(json, freshImage(0));
        ASSERT_THAT(first.problems, ::testing::IsEmpty()) << c.name;
        // The second import starts from another fresh image, not from the first result. If the
        // document left out something the first import had stored, the bytes would differ.
        const ChannelJsonImport again =
            imageFromChannelJson(channelJsonFromImage(first.image), freshImage(0));
        EXPECT_EQ(again.image.bytes(), first.image.bytes()) << c.name;
    }
}

TEST(ChannelJsonTest, AnEmptyChannelOverAProgrammedOneGetsTheEmptyFormASaveWrites) {
    const RadioImage base = testing::craftedImage(1);
    ChannelJson json;
    json.channels[0] = ChannelJsonChannel{};
    json.testFrequencies[0] = ChannelJsonTestFrequency{};
    const ChannelJsonImport stored = imageFromChannelJson(json, base);
    const std::vector<std::uint8_t> record(stored.image.bytes().begin() + 0x010,
                                           stored.image.bytes().begin() + 0x020);
    // Emptying a channel rewrites its whole record, not just the frequencies: all FF except bytes
    // 13 and 14, which are 01.
    EXPECT_THAT(record, ElementsAre(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0x01, 0x01, 0xFF));
    const auto slot = stored.image.block(testChannelBlock(1));
    // All 16 bytes of the slot are FF, although four in the receive field would be enough for it
    // to read as empty.
    EXPECT_TRUE(std::all_of(slot.begin(), slot.end(), [](std::uint8_t b) { return b == 0xFF; }));
    // What the document does not name keeps the base's bytes.
    EXPECT_TRUE(std::equal(base.bytes().begin() + 0x020, base.bytes().begin() + 0x110,
                           stored.image.bytes().begin() + 0x020));
    // The document names no setting, so the base's settings stay as they were.
    EXPECT_EQ(stored.image.block(RadioImage::kSettingsBlock)[1], base.block(RadioImage::kSettingsBlock)[1]);
}

// A value that cannot be stored does not stop the import: each is reported and the rest is still
// looked at. ElementsAre also fixes number and order: settings first, then channels, then test
// frequencies, although the settings are filled in last here.
TEST(ChannelJsonTest, ListsEveryValueItCannotStore) {
    ChannelJson json;
    json.channels[2].emplace().rx = "36.5";
    json.channels[3].emplace().rx = "36.50000";
    // Reaches into the channel made on the line before; a second emplace() would build it anew and
    // lose its frequency. As that frequency is valid, only the tone is reported for channel 4.
    json.channels[3]->rxTone = ToneCell{ToneCell::Kind::Ctcss, "abc", false};
    json.testFrequencies[4] = ChannelJsonTestFrequency{"36.50000", "x"};
    // Squelch has items 0 to 9, so 10 is one too many. Beep 0 would be valid, but it shares a byte
    // with batterySave, which is not given, so the byte cannot be formed.
    json.settings = {{"squelch", 10}, {"beep", 0}};
    const RadioImage base = freshImage(0);
    const ChannelJsonImport stored = imageFromChannelJson(json, base);
    EXPECT_THAT(stored.problems,
                ElementsAre(HasSubstr("setting squelch 10: the list has items 0 to 9"),
                            HasSubstr("settings beep and batterySave share a byte"),
                            HasSubstr("channel 3 rx \"36.5\": not in the table's form"),
                            HasSubstr("channel 4 rxTone"), HasSubstr("test frequency 5 tx \"x\"")));
}

} // namespace
} // namespace lowband
