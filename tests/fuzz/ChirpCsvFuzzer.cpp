// SPDX-License-Identifier: GPL-3.0-or-later
// The CHIRP CSV import on arbitrary text (the first byte picks the band it is
// typed into): nothing but a ChirpCsvError may come out, every imported image
// shows and builds to itself, and its export imports to the same channels.
#include "files/ChirpCsv.h"
#include "files/FreshImage.h"
#include "radio/Bands.h"
#include "radio/ImageTransfer.h"
#include "radio/ScreenModel.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

constexpr std::size_t kChannelRecords = 0x010;
constexpr std::size_t kChannelRecordsEnd = 0x110;

bool sameChannels(const lowband::RadioImage& a, const lowband::RadioImage& b) {
    for (std::size_t address = kChannelRecords; address < kChannelRecordsEnd; ++address) {
        if (a[address] != b[address]) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int pick = data[0] % (lowband::kBandCount + 1);
    const std::optional<int> band = pick == 0 ? std::nullopt : std::optional<int>(pick - 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const lowband::RadioImage base = lowband::freshImage(band.value_or(0));
    lowband::ChirpCsvImageImport imported;
    try {
        imported = lowband::importChirpCsv(text, base, band);
    } catch (const lowband::ChirpCsvError&) {
        return 0;
    }
    lowband::ScreenModel screen;
    lowband::showImage(imported.image, screen);
    lowband::RadioImage rebuilt = imported.image;
    lowband::buildImage(screen, rebuilt);
    if (!(rebuilt == imported.image)) {
        std::abort(); // what was imported is what a save of it stores
    }
    const lowband::ChirpCsvExport exported = lowband::exportChirpCsv(imported.image);
    if (!exported.notExported.empty()) {
        std::abort(); // every value was typed in, so every channel has a CSV form
    }
    const lowband::ChirpCsvImageImport again = lowband::importChirpCsv(exported.text, base, band);
    if (!again.report.skipped.empty() || !sameChannels(again.image, imported.image)) {
        std::abort();
    }
    return 0;
}
