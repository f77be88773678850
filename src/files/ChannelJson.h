// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/ToneCell.h"
#include "radio/RadioImage.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// The value of the JSON document's "format" member.
inline constexpr std::string_view kChannelJsonFormat = "lowband-channels/1";

struct ChannelJsonChannel {
    // The texts the channel table shows ("36.50000", or "3A.50000" for bytes
    // that are no decimal digits); none for an empty channel or no transmit.
    std::optional<std::string> rx;
    std::optional<std::string> tx;
    std::optional<ToneCell> rxTone;
    std::optional<ToneCell> txTone;
    std::optional<bool> busyLock;
    std::optional<bool> beatShift;

    bool operator==(const ChannelJsonChannel&) const = default;
};

struct ChannelJsonTestFrequency {
    std::optional<std::string> rx; // as the test-frequency table shows it; none: the slot is free
    std::optional<std::string> tx;

    bool operator==(const ChannelJsonTestFrequency&) const = default;
};

// What the JSON document describes of an image, without the JSON. For an
// import, a member left empty (a channel or setting not given) keeps the
// base image's bytes.
struct ChannelJson {
    std::optional<std::uint8_t> bandCode;
    std::array<std::optional<ChannelJsonChannel>, RadioImage::kChannelCount> channels;
    // Item index by setting name ("timeOut" .. "bandwidth"); a setting whose
    // bytes name no item of its list is missing.
    std::map<std::string, int> settings;
    std::array<std::optional<ChannelJsonTestFrequency>, RadioImage::kTestChannelCount> testFrequencies;
    std::array<std::optional<std::uint8_t>, 16> alignment; // addresses 0x3F0..0x3FF

    bool operator==(const ChannelJson&) const = default;
};

// Everything the document describes of the image: the band code, the 16
// channels and the settings as the main window shows them, the test channels
// as the test-frequency table shows them, and the alignment bytes.
ChannelJson channelJsonFromImage(const RadioImage& image);

struct ChannelJsonImport {
    RadioImage image;
    std::vector<std::string> problems; // one per value that has no image form; empty when all were taken
};

// Stores the document into a copy of `base`, each value as opening a file with
// it would show it, so that the document of an image stores back into the
// same bytes. A channel or test channel given as empty keeps the base's bytes
// when the base's is empty as well, and gets the empty form a save writes
// otherwise. Values are taken in the form the tables show them, not snapped
// or checked against the band; one in another form is listed in `problems`.
ChannelJsonImport imageFromChannelJson(const ChannelJson& json, const RadioImage& base);

} // namespace lowband
