// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/ImageTransfer.h"

#include "radio/Bands.h"
#include "radio/FunctionSettingLists.h"
#include "radio/ValueEncodings.h"

#include <algorithm>
#include <string>

namespace lowband {
namespace {

// ChannelRecord offsets within its second (tone) block.
constexpr std::size_t kFlagsOffset = 4;
// Bytes 5..7 of the tone block: two constants 01 and a closing FF.
constexpr std::array<std::uint8_t, 3> kRecordTail = {0x01, 0x01, 0xFF};

// Selects the item of a settings byte when its list has one.
void selectIfListed(FunctionSettings& settings, std::string_view list, std::optional<int> index) {
    // The result is dereferenced directly, so `list` has to be one of the names in the kLists
    // table; an unknown name gives nullptr.
    const FunctionSettingList& items = *findFunctionSettingList(list);
    // A byte without an index, or one past the list, leaves the setting alone: index 12 is ignored
    // for the ten squelch items.
    if (index && *index < items.itemCount()) {
        settings.*items.index = *index;
    }
}

// Gives a fixed-size view into the block without copying. The caller has to keep at + N within the
// 8 bytes, and the view lives only as long as the image.
template <std::size_t N>
std::span<const std::uint8_t, N> Bytes(std::span<const std::uint8_t, 8> block, std::size_t at) {
    return std::span<const std::uint8_t, N>(block.data() + at, N);
}

// Only the two frequency and two tone columns are converted through convertCell, so the default
// case stands for the transmit tone.
const char* cellNameKey(int column) {
    switch (column) {
    case ChannelTable::kRx:
        return "CellRxFrequency";
    case ChannelTable::kTx:
        return "CellTxFrequency";
    case ChannelTable::kRxTone:
        return "CellRxTone";
    default:
        return "CellTxTone";
    }
}

// Runs one cell's conversion, naming the channel and the cell when it fails.
template <typename Convert>
auto convertCell(const ChannelTable& table, int column, int row, Convert convert) {
    try {
        return convert(table.cell(column, row));
    } catch (const EncodingError& error) {
        throw EncodingError(TextMessage::of("CellError", std::to_string(row),
                                            TextMessage::of(cellNameKey(column)), error.message()));
    }
}

void fillBlock(std::span<std::uint8_t, 8> block, std::uint8_t value) {
    std::fill(block.begin(), block.end(), value);
}

// Writes a channel as two neighbouring blocks: receive and transmit frequency, 4 bytes each, then
// two 2-byte tones, the flags and the fixed tail. Row 1 takes blocks 2 and 3. showImage reads the
// same offsets, so both have to change together.
void buildChannel(const ScreenModel& screen, int row, RadioImage& image) {
    const ChannelTable& table = screen.table;
    const auto frequencies = image.block(channelBlock(row));
    const auto tones = image.block(channelBlock(row) + 1);
    // Both blocks start as FF, so an empty row leaves no bytes of an earlier channel in its
    // frequencies and tones.
    fillBlock(frequencies, 0xFF);
    fillBlock(tones, 0xFF);
    if (!table.cell(ChannelTable::kRx, row).empty()) {
        const auto frequency = [](const std::string& text) { return frequencyToBcd(text); };
        const FrequencyBcd rx = convertCell(table, ChannelTable::kRx, row, frequency);
        // An empty transmit cell is legal and skips the conversion.
        const FrequencyBcd tx = table.cell(ChannelTable::kTx, row).empty()
                                    ? kNoFrequency
                                    : convertCell(table, ChannelTable::kTx, row, frequency);
        const auto tone = [](const std::string& text) { return toneToWord(text); };
        const ToneWordBytes rxTone = convertCell(table, ChannelTable::kRxTone, row, tone);
        const ToneWordBytes txTone = convertCell(table, ChannelTable::kTxTone, row, tone);
        std::copy(rx.begin(), rx.end(), frequencies.begin());
        std::copy(tx.begin(), tx.end(), frequencies.begin() + 4);
        std::copy(rxTone.begin(), rxTone.end(), tones.begin());
        std::copy(txTone.begin(), txTone.end(), tones.begin() + 2);
    }
    // Flags and tail are written for empty rows too. The bandwidth is one setting for the whole
    // radio, so each record gets the same value.
    tones[kFlagsOffset] = channelFlagsByte(screen.settings.bandwidth, table.cell(ChannelTable::kShift, row),
                                           table.cell(ChannelTable::kBusy, row));
    std::copy(kRecordTail.begin(), kRecordTail.end(), tones.begin() + kFlagsOffset + 1);
}

} // namespace

void showImage(const RadioImage& image, ScreenModel& screen) {
    ChannelTable& table = screen.table;
    // Rows whose channel is empty are skipped below, so the old table has to be emptied first or
    // their former texts would remain.
    table.clearChannels();
    for (int row = 1; row <= RadioImage::kChannelCount; ++row) {
        const auto frequencies = image.block(channelBlock(row));
        const std::string rx = bcdToCellText(Bytes<4>(frequencies, 0));
        // An empty receive text marks an unused channel; its remaining bytes, flags included, are
        // not shown and do not affect the bandwidth.
        if (rx.empty()) {
            continue;
        }
        table.setCell(ChannelTable::kRx, row, rx);
        table.setCell(ChannelTable::kTx, row, bcdToCellText(Bytes<4>(frequencies, 4)));
        const auto tones = image.block(channelBlock(row) + 1);
        table.setCell(ChannelTable::kRxTone, row, wordToToneText(Bytes<2>(tones, 0)));
        table.setCell(ChannelTable::kTxTone, row, wordToToneText(Bytes<2>(tones, 2)));
        ChannelFlagsView flags = readChannelFlags(tones[kFlagsOffset]);
        table.setCell(ChannelTable::kBusy, row, std::move(flags.busy));
        table.setCell(ChannelTable::kShift, row, std::move(flags.shift));
        // Every programmed channel sets it again: the last one decides.
        screen.settings.bandwidth = flags.bandwidthIndex;
    }

    // Byte order in this block: beep and battery save together, squelch, monitor, time-out.
    // buildImage writes the same order.
    const auto settings = image.block(RadioImage::kSettingsBlock);
    selectIfListed(screen.settings, "squelch", settingsByteToIndex(settings[1], false));
    selectIfListed(screen.settings, "monitor", settingsByteToIndex(settings[2], false));
    selectIfListed(screen.settings, "timeOut", settingsByteToIndex(settings[3], true));
    applyBeepAndBatterySaveCode(settings[0], screen.settings);

    // An unknown band code leaves the band as it was. A known one also becomes the saved index, to
    // which a declined band change returns.
    if (const auto band = bandIndexFromCode(image.block(RadioImage::kBandBlock)[2])) {
        screen.selectBand(*band);
        screen.savedBandIndex = *band;
    }
}

void buildImage(const ScreenModel& screen, RadioImage& image) {
    // Checked before anything is built, since the band code written near the end needs a valid
    // index.
    if (screen.bandIndex < 0 || screen.bandIndex >= kBandCount) {
        throw EncodingError(TextMessage::of("NoBandSelected"));
    }
    // Starting from a copy carries over the bytes not written here and keeps the caller's image
    // whole if a cell conversion throws.
    RadioImage built = image;
    fillBlock(built.block(0), 0xFF);
    fillBlock(built.block(1), 0xFF);
    for (int row = 1; row <= RadioImage::kChannelCount; ++row) {
        buildChannel(screen, row, built);
    }
    for (int block = RadioImage::kTestChannelSpareBlock; block <= RadioImage::kFillerLastBlock; ++block) {
        fillBlock(built.block(block), 0xFF);
    }
    // Channel numbers 0..15 as packed BCD: 00 01 .. 09 10 .. 15.
    for (int number = 0; number < RadioImage::kChannelCount; ++number) {
        // The tens digit goes into the high half of the byte: 12 gives 1 * 16 + 2 = 18, which is
        // 0x12.
        built[RadioImage::kChannelNumberBlock * RadioImage::kBlockSize + static_cast<std::size_t>(number)] =
            static_cast<std::uint8_t>((number / 10) * 16 + number % 10);
    }
    // Only the first four bytes of this block are set; the rest keep what the image held.
    const auto settings = built.block(RadioImage::kSettingsBlock);
    settings[0] = beepAndBatterySaveCode(screen.settings.beep, screen.settings.batterySave);
    settings[1] = static_cast<std::uint8_t>(screen.settings.squelch);
    settings[2] = static_cast<std::uint8_t>(screen.settings.monitor);
    settings[3] = static_cast<std::uint8_t>(screen.settings.timeOut);
    const auto band = built.block(RadioImage::kBandBlock);
    band[0] = 0x00;
    band[1] = 0x00;
    band[2] = bandCode(screen.bandIndex);
    // The tag has to fit into the five bytes that remain from offset 3 to the end of the block.
    std::copy(kModelTag.begin(), kModelTag.end(), band.begin() + 3);
    // Reached only when every cell was converted, so the caller never gets a half-built image.
    image = built;
}

// Looks at the receive column alone, because a row without a receive frequency is not a programmed
// channel.
bool checkTableEmpty(const ScreenModel& screen) {
    for (int row = 1; row <= RadioImage::kChannelCount; ++row) {
        if (!screen.table.cell(ChannelTable::kRx, row).empty()) {
            return false;
        }
    }
    return true;
}

} // namespace lowband
