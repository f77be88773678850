// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ChannelDataFile.h"

#include "settings/FileError.h"
#include "settings/PrintableText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lowband {
namespace {

// Converts a radio image to and from two file forms: the channel data file, which is the image
// followed by an identifying tag, and the raw dump, which is the image alone. The overloads taking
// a path open a reader or writer and hand it to the overload that does the work. Loading checks
// the length, and the tag where there is one, before an image is returned; saving writes
// everything and then commits. File failures pass through asDataFile and bad contents through
// fail, so both reach the caller as DataFileError.
[[noreturn]] void fail(DataFileFailure failure, const std::filesystem::path& path, TextMessage what) {
    throw DataFileError(failure, path,
                        TextMessage::of("FileNamed", escapeControlBytes(path.string()), std::move(what)));
}

// Runs a read or write, reporting a file failure as the data file's.
template <typename Action> auto asDataFile(Action action) {
    try {
        return action();
    } catch (const FileError& error) {
        throw DataFileError::from(error);
    }
}

TextMessage shortFileText(std::size_t size) {
    return TextMessage::of("DataFileTooShort", std::to_string(size), std::to_string(kDataFileSize));
}

TextMessage wrongDumpText(std::uint64_t size) {
    const std::string dumpSize = std::to_string(RadioImage::kSize);
    // Only the short case names the actual size. loadRaw stops reading one byte past an image, so
    // for a longer stream the count would not be its real length.
    return size > RadioImage::kSize ? TextMessage::of("DumpTooLong", dumpSize)
                                    : TextMessage::of("DumpTooShort", dumpSize, std::to_string(size));
}

} // namespace

std::array<std::uint8_t, kDataFileSize> ChannelDataFile::encode(const RadioImage& image) {
    std::array<std::uint8_t, kDataFileSize> bytes{};
    std::copy(image.bytes().begin(), image.bytes().end(), bytes.begin());
    // The tag starts right behind the image, which is where load looks for it.
    std::copy(kDataFileTag.begin(), kDataFileTag.end(), bytes.begin() + RadioImage::kSize);
    return bytes;
}

RadioImage ChannelDataFile::load(const std::filesystem::path& path) {
    SafeFileReader reader = asDataFile([&] { return SafeFileReader(path); });
    return load(reader);
}

RadioImage ChannelDataFile::load(SafeFileReader& reader) {
    const std::filesystem::path& path = reader.path();
    // A known size lets a short file be refused before it is read. Where the reader has none, the
    // count check after the read catches it.
    if (reader.size() && *reader.size() < kDataFileSize) {
        fail(DataFileFailure::TooShort, path, shortFileText(static_cast<std::size_t>(*reader.size())));
    }
    // Reads no further than a data file reaches, so a longer file still loads and its extra bytes
    // are ignored; longerFileSize tells a caller about them.
    const std::vector<std::uint8_t> bytes = asDataFile([&] { return reader.read(kDataFileSize); });
    if (bytes.size() < kDataFileSize) {
        fail(DataFileFailure::TooShort, path, shortFileText(bytes.size()));
    }
    // Needs the length check above, or the comparison could run past the end of the bytes.
    if (!std::equal(kDataFileTag.begin(), kDataFileTag.end(), bytes.begin() + RadioImage::kSize)) {
        fail(DataFileFailure::WrongIdentification, path, TextMessage::of("DataFileWrongTag"));
    }
    RadioImage image;
    std::copy(bytes.begin(), bytes.begin() + RadioImage::kSize, image.bytes().begin());
    return image;
}

std::optional<std::uint64_t> ChannelDataFile::longerFileSize(const std::filesystem::path& path) {
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    // The size is asked only of a regular file. Anything else counts as 0 and gives no value, as
    // does a file of exactly kDataFileSize.
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
    return !error && size > kDataFileSize ? std::optional<std::uint64_t>(size) : std::nullopt;
}

void ChannelDataFile::save(const std::filesystem::path& path, const RadioImage& image,
                           const WriteCall& write) {
    SafeFileWriter writer = asDataFile([&] { return SafeFileWriter(path, {.write = write}); });
    save(writer, image);
}

void ChannelDataFile::save(SafeFileWriter& writer, const RadioImage& image) {
    asDataFile([&] {
        // If writing throws, commit is not reached.
        writer.write(encode(image));
        writer.commit();
    });
}

RadioImage ChannelDataFile::loadRaw(const std::filesystem::path& path) {
    SafeFileReader reader = asDataFile([&] { return SafeFileReader(path); });
    return loadRaw(reader);
}

RadioImage ChannelDataFile::loadRaw(SafeFileReader& reader) {
    const std::filesystem::path& path = reader.path();
    // A raw dump carries no tag, so its exact length is the only check. A channel data file is
    // refused here because the tag makes it longer.
    if (reader.size() && *reader.size() != RadioImage::kSize) {
        fail(DataFileFailure::WrongLength, path, wrongDumpText(*reader.size()));
    }
    // One byte more than an image tells a longer stream from an exact one.
    const std::vector<std::uint8_t> bytes = asDataFile([&] { return reader.read(RadioImage::kSize + 1); });
    // With a 1024-byte image up to 1025 bytes are asked for: a 2000-byte stream yields 1025 and is
    // too long, a 1000-byte one yields 1000 and is too short.
    if (bytes.size() != RadioImage::kSize) {
        fail(DataFileFailure::WrongLength, path, wrongDumpText(bytes.size()));
    }
    RadioImage image;
    std::copy(bytes.begin(), bytes.end(), image.bytes().begin());
    return image;
}

void ChannelDataFile::saveRaw(const std::filesystem::path& path, const RadioImage& image) {
    SafeFileWriter writer = asDataFile([&] { return SafeFileWriter(path); });
    saveRaw(writer, image);
}

void ChannelDataFile::saveRaw(SafeFileWriter& writer, const RadioImage& image) {
    asDataFile([&] {
        // Written without the tag, so loadRaw can read the result back, while load would refuse it
        // as too short.
        writer.write(image.bytes());
        writer.commit();
    });
}

} // namespace lowband
