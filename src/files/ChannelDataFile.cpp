#include "files/ChannelDataFile.h"

#include "files/FileBytes.h"

#include <algorithm>

namespace lowband {
namespace {

[[noreturn]] void fail(DataFileFailure failure, const std::filesystem::path& path, const std::string& what) {
    throw DataFileError(failure, path, "\"" + path.string() + "\": " + what);
}

} // namespace

std::array<std::uint8_t, kDataFileSize> ChannelDataFile::encode(const RadioImage& image) {
    std::array<std::uint8_t, kDataFileSize> bytes{};
    std::copy(image.bytes().begin(), image.bytes().end(), bytes.begin());
    std::copy(kDataFileTag.begin(), kDataFileTag.end(), bytes.begin() + RadioImage::kSize);
    return bytes;
}

RadioImage ChannelDataFile::load(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readFileBytes(path, kDataFileSize);
    if (bytes.size() < kDataFileSize) {
        fail(DataFileFailure::TooShort, path,
             "not a channel data file: it has " + std::to_string(bytes.size()) +
                 " bytes, a channel data file has " + std::to_string(kDataFileSize));
    }
    if (!std::equal(kDataFileTag.begin(), kDataFileTag.end(), bytes.begin() + RadioImage::kSize)) {
        fail(DataFileFailure::WrongIdentification, path,
             "not a channel data file: its identification record (bytes 1024..1031) is wrong");
    }
    RadioImage image;
    std::copy(bytes.begin(), bytes.begin() + RadioImage::kSize, image.bytes().begin());
    return image;
}

void ChannelDataFile::save(const std::filesystem::path& path, const RadioImage& image) {
    writeFileAtomically(path, encode(image));
}

void ChannelDataFile::save(const std::filesystem::path& path, const RadioImage& image,
                           const WriteCall& write) {
    writeFileAtomically(path, encode(image), write);
}

RadioImage ChannelDataFile::loadRaw(const std::filesystem::path& path) {
    // One byte more than an image tells a longer file from an exact one.
    const std::vector<std::uint8_t> bytes = readFileBytes(path, RadioImage::kSize + 1);
    if (bytes.size() != RadioImage::kSize) {
        fail(DataFileFailure::WrongLength, path,
             "not a raw memory dump: a dump has exactly " + std::to_string(RadioImage::kSize) +
                 " bytes, this file " +
                 (bytes.size() > RadioImage::kSize ? "has more" : "has " + std::to_string(bytes.size())));
    }
    RadioImage image;
    std::copy(bytes.begin(), bytes.end(), image.bytes().begin());
    return image;
}

void ChannelDataFile::saveRaw(const std::filesystem::path& path, const RadioImage& image) {
    writeFileAtomically(path, image.bytes());
}

} // namespace lowband
