#include "radio/Bands.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace lowband {

const BandItem& bandAt(int bandIndex) {
    if (bandIndex < 0 || bandIndex >= kBandCount) {
        throw std::out_of_range("band index " + std::to_string(bandIndex) + " is outside 0..5");
    }
    return kBandItems[static_cast<std::size_t>(bandIndex)];
}

std::uint8_t bandCode(int bandIndex) {
    if (bandIndex == kBandCount) {
        return kNoBandCode;
    }
    return bandAt(bandIndex).code;
}

std::optional<int> bandIndexFromCode(std::uint8_t code) {
    for (int index = 0; index < kBandCount; ++index) {
        if (kBandItems[static_cast<std::size_t>(index)].code == code) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<int> bandIndexFromName(std::string_view name) {
    for (int index = 0; index < kBandCount; ++index) {
        const std::string_view bandName = kBandItems[static_cast<std::size_t>(index)].name;
        if (name.size() == bandName.size() &&
            std::toupper(static_cast<unsigned char>(name[0])) == bandName[0] &&
            name.substr(1) == bandName.substr(1)) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace lowband
