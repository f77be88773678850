// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ChannelJson.h"

#include "radio/FrequencyCellRules.h"
#include "radio/FunctionSettingLists.h"
#include "radio/ImageTransfer.h"
#include "radio/TestFrequencyTable.h"
#include "radio/ValueEncodings.h"

#include <algorithm>

namespace lowband {
namespace {

// ChannelRecord bytes within its 16: the tones, the flags and the closing constants.
constexpr std::size_t kRxToneOffset = 8;
// The tones take two bytes each, at 8 to 9 and 10 to 11, after the receive frequency at 0 to 3 and
// the transmit frequency at 4 to 7.
constexpr std::size_t kTxToneOffset = 10;
constexpr std::size_t kFlagsOffset = 12;
constexpr std::size_t kTailOffset = 13;
// Closes bytes 13 to 15 of a record. It is written when a channel goes from empty to programmed or
// back; a channel that stays programmed keeps the three bytes of the base.
constexpr std::array<std::uint8_t, 3> kRecordTail = {0x01, 0x01, 0xFF};
constexpr std::uint8_t kFlagsHighBits = 0xF8; // bits 7..3, always 1 as the tool writes them
// Set for item 1 of the bandwidth setting (narrow), clear for item 0 (wide).
constexpr std::uint8_t kNarrowBit = 0x04;

// The settings that are one byte of block 120 each, stored as their item index.
struct SettingByte {
    std::string_view name;
    // Counted from the start of the settings block, see settingsAddress.
    std::size_t offset;
    // Handed to settingsByteToIndex when an image is read; storing does not use it.
    bool isTimeOut;
};
constexpr SettingByte kSettingBytes[] = {{"squelch", 1, false}, {"monitor", 2, false}, {"timeOut", 3, true}};
constexpr std::size_t kBeepAndBatterySaveOffset = 0;

std::size_t channelAddress(int channel) {
    return static_cast<std::size_t>(channelBlock(channel)) * RadioImage::kBlockSize;
}
std::size_t testChannelAddress(int testChannel) {
    return static_cast<std::size_t>(testChannelBlock(testChannel)) * RadioImage::kBlockSize;
}
std::size_t settingsAddress(std::size_t offset) {
    return RadioImage::kSettingsBlock * RadioImage::kBlockSize + offset;
}

// Four 0xFF bytes where the receive frequency stands mean empty, for channels and test channels
// alike. The rest of the record is not looked at, so one byte other than 0xFF among the four makes
// it programmed.
bool isEmptyFrequency(const RadioImage& image, std::size_t address) {
    return image[address] == 0xFF && image[address + 1] == 0xFF && image[address + 2] == 0xFF &&
           image[address + 3] == 0xFF;
}

// Copies without a bounds check: address + N must not pass the end of the image.
template <std::size_t N>
void put(RadioImage& image, std::size_t address, const std::array<std::uint8_t, N>& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.bytes().begin() + static_cast<std::ptrdiff_t>(address));
}

// The name must be one that findFunctionSettingList knows, since its result is dereferenced
// untested.
int listCount(std::string_view name) {
    return findFunctionSettingList(name)->itemCount();
}

// Collects the problems of one document while its values are stored.
class JsonStore {
public:
    // The document and the base are held by reference and must outlive run(). Edits go to image_,
    // which starts as a copy of the base, so whatever is not stored keeps the base's bytes, and
    // base_ can still be asked what was there before.
    JsonStore(const ChannelJson& json, const RadioImage& base) : json_(json), base_(base), image_(base) {}

    // The order matters. The settings come first because storeChannel needs bandwidth_ and
    // changesBandwidth_; the empty channels get their bandwidth bit after the channels, when
    // image_ shows which ones ended up empty. A refused value does not stop the run: the image is
    // returned with the problems, and the caller decides whether to use it.
    ChannelJsonImport run() {
        if (json_.bandCode) {
            image_[RadioImage::kBandCodeAddress] = *json_.bandCode;
        }
        storeSettings();
        for (int channel = 1; channel <= RadioImage::kChannelCount; ++channel) {
            if (const auto& given = json_.channels[static_cast<std::size_t>(channel - 1)]) {
                storeChannel(channel, *given);
            }
        }
        storeBandwidthInEmptyChannels();
        for (int slot = 1; slot <= RadioImage::kTestChannelCount; ++slot) {
            if (const auto& given = json_.testFrequencies[static_cast<std::size_t>(slot - 1)]) {
                storeTestChannel(slot, *given);
            }
        }
        // Each alignment byte stands alone: one missing in the document keeps the base's value
        // while its neighbours are replaced.
        for (std::size_t i = 0; i < json_.alignment.size(); ++i) {
            if (json_.alignment[i]) {
                image_[RadioImage::kAlignmentAddress + i] = *json_.alignment[i];
            }
        }
        return {image_, problems_};
    }

private:
    // None means either that the document does not give the setting or that its index is out of
    // range; the second also adds a problem. Both leave the stored byte as it was.
    std::optional<int> setting(std::string_view name) {
        const auto found = json_.settings.find(std::string(name));
        if (found == json_.settings.end()) {
            return std::nullopt;
        }
        // With a list of 10 items, 9 passes and 10 is refused with "items 0 to 9".
        if (found->second < 0 || found->second >= listCount(name)) {
            problems_.push_back("setting " + std::string(name) + " " + std::to_string(found->second) +
                                ": the list has items 0 to " + std::to_string(listCount(name) - 1));
            return std::nullopt;
        }
        return found->second;
    }

    void storeSettings() {
        for (const SettingByte& byte : kSettingBytes) {
            if (const auto index = setting(byte.name)) {
                image_[settingsAddress(byte.offset)] = static_cast<std::uint8_t>(*index);
            }
        }
        const auto beep = setting("beep");
        const auto batterySave = setting("batterySave");
        // One code stands for the pair, so a single one of them cannot be stored without deciding
        // the other.
        if (beep && batterySave) {
            image_[settingsAddress(kBeepAndBatterySaveOffset)] = beepAndBatterySaveCode(*beep, *batterySave);
        } else if (beep || batterySave) {
            problems_.push_back("settings beep and batterySave share a byte: give both or neither");
        }
        // Unlike the other settings, bandwidth has no byte of its own here: it lives in the flags
        // byte of the channels, so it is held back for the steps that write those.
        bandwidth_ = setting("bandwidth");
        ScreenModel shown;
        showImage(base_, shown);
        // Compared with what the base shows, not with each channel's bit. If the document repeats
        // the shown value, channels with differing bits keep them; if it gives 1 where 0 is shown,
        // all channels are rewritten. True implies that bandwidth_ holds a value, which flags()
        // and storeBandwidthInEmptyChannels() rely on when they dereference it.
        changesBandwidth_ = bandwidth_ && *bandwidth_ != shown.settings.bandwidth;
    }

    // Turns the encoder's exception into a problem and an empty result, so that the remaining
    // values are still examined and one import lists all their problems.
    template <std::size_t N>
    std::optional<std::array<std::uint8_t, N>>
    convert(const std::string& what, const std::string& text,
            std::array<std::uint8_t, N> (*encode)(std::string_view)) {
        try {
            return encode(text);
        } catch (const EncodingError& error) {
            problems_.push_back(what + ": " + error.what());
            return std::nullopt;
        }
    }

    // A missing text is a valid value here and yields kNoFrequency; an empty result means that a
    // given text was refused. Callers must not confuse the two.
    std::optional<FrequencyBcd> frequency(const std::string& what, const std::optional<std::string>& text) {
        if (!text) {
            return kNoFrequency;
        }
        // Tested before encoding, so a short form such as "36.5" is refused rather than completed;
        // "36.50000" passes.
        if (!isFiveDecimalFrequency(*text)) {
            problems_.push_back(what + " \"" + *text +
                                "\": not in the table's form (two or three digits, a point, five decimals)");
            return std::nullopt;
        }
        return convert(what, *text, &frequencyToBcd);
    }

    // The flags byte with the given options over `kept`, the base's byte: its
    // bits 7..3 stay, and so does its wide/narrow bit unless the document
    // changes the setting the window shows (a save writes it into every channel).
    std::uint8_t flags(std::uint8_t kept, bool busy, bool shift) const {
        const bool keptNarrow = (kept & kNarrowBit) != 0;
        const int narrow = changesBandwidth_ ? *bandwidth_ : (keptNarrow ? 1 : 0);
        // With kept 0xFC and no change of bandwidth, the narrow bit gives 1 and the top five bits
        // stay 0xF8; channelFlagsByte supplies just bits 2 to 0.
        return static_cast<std::uint8_t>(
            (kept & kFlagsHighBits) |
            (channelFlagsByte(narrow, shift ? kYes : kNo, busy ? kYes : kNo) & ~kFlagsHighBits));
    }

    // Stores a channel whole or not at all: one bad value leaves the base's 16 bytes in place.
    // Without a receive frequency the channel counts as empty, and its other members are ignored.
    void storeChannel(int channel, const ChannelJsonChannel& given) {
        const std::size_t address = channelAddress(channel);
        const bool baseProgrammed = !isEmptyFrequency(base_, address);
        const std::uint8_t baseFlags = base_[address + kFlagsOffset];
        if (!given.rx) {
            if (baseProgrammed) {
                // The empty channel a save writes.
                std::fill_n(image_.bytes().begin() + static_cast<std::ptrdiff_t>(address), kFlagsOffset,
                            0xFF);
                // The fill covered bytes 0 to 11 and this covers 13 to 15; byte 12, the flags, is
                // set next because it keeps the narrow bit.
                put(image_, address + kTailOffset, kRecordTail);
            }
            if (baseProgrammed) {
                // The high bits are forced to 1 here instead of being taken from the base: a base
                // byte of 0x07 is passed on as 0xFC, its narrow bit kept and its two options
                // dropped.
                image_[address + kFlagsOffset] =
                    flags(kFlagsHighBits | (baseFlags & kNarrowBit), false, false);
            }
            return;
        }
        const std::string what = "channel " + std::to_string(channel);
        // All four values are converted before any is tested, so that each bad one gets its own
        // problem.
        const auto rx = frequency(what + " rx", given.rx);
        const auto tx = frequency(what + " tx", given.tx);
        // A tone that is not given is stored as off; it does not keep the base's tone.
        const auto tone = [&](const char* name, const std::optional<ToneCell>& cell) {
            return convert(what + " " + name, cell ? cell->text() : std::string(kToneOff), &toneToWord);
        };
        const auto rxTone = tone("rxTone", given.rxTone);
        const auto txTone = tone("txTone", given.txTone);
        if (!rx || !tx || !rxTone || !txTone) {
            return;
        }
        put(image_, address, *rx);
        put(image_, address + 4, *tx);
        put(image_, address + kRxToneOffset, *rxTone);
        put(image_, address + kTxToneOffset, *txTone);
        // A channel new to the base takes the document's setting, as typing it into the window would.
        const std::uint8_t kept =
            baseProgrammed ? baseFlags
                           : static_cast<std::uint8_t>(
                                 kFlagsHighBits |
                                 (bandwidth_.value_or((baseFlags & kNarrowBit) != 0) != 0 ? kNarrowBit : 0));
        // Options the document leaves out count as off, even if the base had them on.
        image_[address + kFlagsOffset] =
            flags(kept, given.busyLock.value_or(false), given.beatShift.value_or(false));
        if (!baseProgrammed) {
            put(image_, address + kTailOffset, kRecordTail);
        }
    }

    // A save writes the wide/narrow setting into every channel, the empty ones
    // too, but only a programmed channel shows it again: with none, a setting
    // stored in empty channels alone would be lost by the next show --json.
    void storeBandwidthInEmptyChannels() {
        // Looks at image_, not base_: a channel this document has just filled or emptied counts as
        // it is now.
        const auto isEmpty = [&](int channel) { return isEmptyFrequency(image_, channelAddress(channel)); };
        bool anyProgrammed = false;
        for (int channel = 1; channel <= RadioImage::kChannelCount; ++channel) {
            anyProgrammed = anyProgrammed || !isEmpty(channel);
        }
        if (!changesBandwidth_ || !anyProgrammed) {
            return;
        }
        for (int channel = 1; channel <= RadioImage::kChannelCount; ++channel) {
            if (isEmpty(channel)) {
                std::uint8_t& stored = image_[channelAddress(channel) + kFlagsOffset];
                // Changes the one bit and leaves the others: 0xF8 becomes 0xFC for bandwidth 1,
                // and 0xFC becomes 0xF8 for 0.
                stored =
                    static_cast<std::uint8_t>((stored & ~kNarrowBit) | (*bandwidth_ != 0 ? kNarrowBit : 0));
            }
        }
    }

    // A test channel is one block, four bytes receive and four bytes transmit, with no tones or
    // flags. As with channels, a slot already empty in the base is left alone, and a bad frequency
    // on either side keeps both old ones.
    void storeTestChannel(int slot, const ChannelJsonTestFrequency& given) {
        const std::size_t address = testChannelAddress(slot);
        if (!given.rx) {
            if (!isEmptyFrequency(base_, address)) {
                std::fill_n(image_.bytes().begin() + static_cast<std::ptrdiff_t>(address),
                            RadioImage::kBlockSize, 0xFF);
            }
            return;
        }
        const std::string what = "test frequency " + std::to_string(slot);
        const auto rx = frequency(what + " rx", given.rx);
        const auto tx = frequency(what + " tx", given.tx);
        if (rx && tx) {
            put(image_, address, *rx);
            put(image_, address + 4, *tx);
        }
    }

    const ChannelJson& json_;
    const RadioImage& base_;
    RadioImage image_;
    std::optional<int> bandwidth_;
    bool changesBandwidth_ = false;
    std::vector<std::string> problems_;
};

std::optional<std::string> cellOrNone(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

} // namespace

// Reads through the same models the window and the test table use, so the texts are those shown on
// screen.
ChannelJson channelJsonFromImage(const RadioImage& image) {
    ChannelJson json;
    json.bandCode = image[RadioImage::kBandCodeAddress];

    ScreenModel screen;
    showImage(image, screen);
    bool anyProgrammed = false;
    for (int row = 1; row <= RadioImage::kChannelCount; ++row) {
        const ChannelTable& table = screen.table;
        // Empty channels are given too, as an object without rx. On import that empties the
        // channel, whereas a missing one would keep the base's.
        ChannelJsonChannel& channel = json.channels[static_cast<std::size_t>(row - 1)].emplace();
        if (table.cell(ChannelTable::kRx, row).empty()) {
            continue;
        }
        anyProgrammed = true;
        channel.rx = table.cell(ChannelTable::kRx, row);
        channel.tx = cellOrNone(table.cell(ChannelTable::kTx, row));
        channel.rxTone = ToneCell::fromText(table.cell(ChannelTable::kRxTone, row));
        channel.txTone = ToneCell::fromText(table.cell(ChannelTable::kTxTone, row));
        channel.busyLock = table.cell(ChannelTable::kBusy, row) == kYes;
        channel.beatShift = table.cell(ChannelTable::kShift, row) == kYes;
    }

    for (const SettingByte& byte : kSettingBytes) {
        // Only a byte in the form a save stores names its item: 10 is "0A", not "10".
        const std::uint8_t stored = image[settingsAddress(byte.offset)];
        const auto index = settingsByteToIndex(stored, byte.isTimeOut);
        if (index && *index < listCount(byte.name) && *index == stored) {
            json.settings.emplace(byte.name, *index);
        }
    }
    // The -1 marks a value not filled in: if it is still there afterwards, the byte names no pair
    // and both settings are left out.
    FunctionSettings probe{.beep = -1, .batterySave = -1};
    applyBeepAndBatterySaveCode(image[settingsAddress(kBeepAndBatterySaveOffset)], probe);
    if (probe.beep >= 0) {
        json.settings.emplace("beep", probe.beep);
        json.settings.emplace("batterySave", probe.batterySave);
    }
    // With no programmed channel the screen's bandwidth does not come from this image, so it is
    // left out.
    if (anyProgrammed) {
        json.settings.emplace("bandwidth", screen.settings.bandwidth);
    }

    TestFrequencyTable testTable;
    testTable.show(image);
    for (int slot = 1; slot <= RadioImage::kTestChannelCount; ++slot) {
        json.testFrequencies[static_cast<std::size_t>(slot - 1)] =
            ChannelJsonTestFrequency{cellOrNone(testTable.cell(TestFrequencyTable::kRx, slot)),
                                     cellOrNone(testTable.cell(TestFrequencyTable::kTx, slot))};
    }
    for (std::size_t i = 0; i < json.alignment.size(); ++i) {
        json.alignment[i] = image[RadioImage::kAlignmentAddress + i];
    }
    return json;
}

ChannelJsonImport imageFromChannelJson(const ChannelJson& json, const RadioImage& base) {
    return JsonStore(json, base).run();
}

} // namespace lowband
