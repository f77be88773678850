// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WriteConcerns.h"

#include "radio/Bands.h"
#include "radio/ToneChoices.h"
#include "radio/ValueEncodings.h"
#include "settings/FilledText.h"

#include <algorithm>
#include <optional>

namespace lowband {
namespace {

// Looks through an image before it is written and leaves the decision to the user. writeConcerns
// takes the band from the image's band code, then checks the frequencies and tones of the
// programmed channels against it and the tone list. acceptWriteConcerns has describeConcern turn
// each finding into a line and asks one question about them all. The image is only read. A
// channel's record holds receive and transmit frequency, 4 bytes each, then the two tone words, 2
// bytes each.
constexpr std::size_t kChannelRecordSize = 16;

bool decimal(std::span<const std::uint8_t, 4> bytes) {
    // Both halves of a byte must be digits: 0x39 passes, 0x3A does not, as its low half is 10.
    return std::ranges::all_of(bytes, [](std::uint8_t b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; });
}

void checkFrequency(std::span<const std::uint8_t, 4> bytes, const char* fieldKey, int channel,
                    std::optional<int> band, std::vector<WriteConcern>& concerns) {
    const std::string text = bcdToCellText(bytes);
    // Digits that are not decimal give no number to compare, so the band check is left out.
    if (!decimal(bytes)) {
        concerns.push_back({WriteConcern::Kind::NotDecimal, fieldKey, channel, text});
        return;
    }
    // With an unknown band code only the digits can be checked.
    if (!band) {
        return;
    }
    const BandItem& item = bandAt(*band);
    const double mhz = readFrequencyNumber(text);
    // The band's edges are whole multiples of the raster: a tenth of a hertz is no distance.
    constexpr double kSlack = 1e-7;
    // The edges belong to the band: with 35 to 38.9875 MHz, 38.9875 passes even if its conversion
    // rounds slightly upwards, while 50.00000 is reported.
    if (mhz < item.lowMHz - kSlack || mhz > item.highMHz + kSlack) {
        concerns.push_back({WriteConcern::Kind::OutOfBand, fieldKey, channel, text, *band});
    }
}

void checkTone(std::span<const std::uint8_t, 2> bytes, const char* fieldKey, int channel,
               std::vector<WriteConcern>& concerns) {
    const std::string text = wordToToneText(bytes);
    if (!isToneChoice(text)) {
        concerns.push_back({WriteConcern::Kind::NoToneChoice, fieldKey, channel, text});
    }
}

} // namespace

std::vector<WriteConcern> writeConcerns(const RadioImage& image) {
    std::vector<WriteConcern> concerns;
    const std::uint8_t code = image[RadioImage::kBandCodeAddress];
    const std::optional<int> band = bandIndexFromCode(code);
    if (!band) {
        // Recorded once for the image, with channel 0. band stays empty, and the channels are
        // still checked for digits and tones.
        concerns.push_back({WriteConcern::Kind::UnknownBandCode, "DiffBand", 0, byteToHex(code)});
    }
    const std::span<const std::uint8_t> bytes(image.bytes());
    for (int channel = 1; channel <= RadioImage::kChannelCount; ++channel) {
        // A block has 8 bytes, so the 16 bytes of a record run over two blocks from
        // channelBlock(channel).
        const auto record = bytes.subspan(
            static_cast<std::size_t>(channelBlock(channel)) * RadioImage::kBlockSize, kChannelRecordSize);
        const auto rx = record.subspan<0, 4>();
        // An empty receive frequency skips the whole channel, whatever its transmit frequency and
        // tones hold.
        if (std::ranges::equal(rx, kNoFrequency)) {
            continue; // not programmed
        }
        checkFrequency(rx, "DiffRx", channel, band, concerns);
        // An empty transmit frequency is no concern in itself; the tones are checked all the same.
        if (const auto tx = record.subspan<4, 4>(); !std::ranges::equal(tx, kNoFrequency)) {
            checkFrequency(tx, "DiffTx", channel, band, concerns);
        }
        checkTone(record.subspan<8, 2>(), "DiffRxTone", channel, concerns);
        checkTone(record.subspan<10, 2>(), "DiffTxTone", channel, concerns);
    }
    return concerns;
}

std::string describeConcern(const WriteConcern& concern, const LanguageTexts& texts) {
    // The channel number fills the field's placeholder; for the band code that number is 0.
    const std::string field = fillPlaceholders(texts.text(concern.fieldKey), {std::to_string(concern.channel)});
    switch (concern.kind) {
    case WriteConcern::Kind::OutOfBand:
        return field + ": " +
               fillPlaceholders(texts.text("ConcernOutOfBand"),
                        {concern.value, std::string(bandAt(concern.bandIndex).itemText)});
    case WriteConcern::Kind::UnknownBandCode:
        return field + ": " + fillPlaceholders(texts.text("ConcernBandCode"), {concern.value});
    case WriteConcern::Kind::NotDecimal:
        return field + ": " + fillPlaceholders(texts.text("ConcernNotDecimal"), {concern.value});
    case WriteConcern::Kind::NoToneChoice:
        return field + ": " + fillPlaceholders(texts.text("ConcernNoTone"), {concern.value});
    }
    return field;
}

bool acceptWriteConcerns(const RadioImage& image, Prompts& prompts, const LanguageTexts& texts) {
    const std::vector<WriteConcern> concerns = writeConcerns(image);
    if (concerns.empty()) {
        return true;
    }
    std::string list;
    for (const WriteConcern& concern : concerns) {
        list += describeConcern(concern, texts) + "\n";
    }
    Prompt question{PromptKind::QuestionYesNo, "MsgWriteConcerns", texts.text("Caption"),
                    texts.text("MsgWriteConcerns"), list};
    question.defaultNo = true;
    // Only an explicit Yes lets the write go on; any other answer counts as refusal.
    return prompts.ask(question) == PromptAnswer::Yes;
}

} // namespace lowband
