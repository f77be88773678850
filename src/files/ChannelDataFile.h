// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/DataFileError.h"
#include "radio/RadioImage.h"
#include "settings/SafeFileReader.h"
#include "settings/SafeFileWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace lowband {

// A channel data file: records 0..127 are image blocks 0..127 in address order
// (file offset 8n), record 128 at offset 1024 is DataFileTag. Bytes after
// record 128 are never read.
inline constexpr std::array<std::uint8_t, 8> kDataFileTag = {'L', 'B', 'C', 'H', 'D', 'A', 'T', '1'};
inline constexpr std::size_t kDataFileSize = RadioImage::kSize + kDataFileTag.size(); // 1032

class ChannelDataFile {
public:
    using WriteCall = SafeFileWriter::WriteCall;

    // The 1032 bytes of a file holding `image`.
    static std::array<std::uint8_t, kDataFileSize> encode(const RadioImage& image);

    // Reads and checks a file (SafeFileReader: a regular file only, its size
    // checked before it is read); throws DataFileError. Nothing is returned,
    // and so no caller's image changes, unless the whole file checked out.
    static RadioImage load(const std::filesystem::path& path);
    static RadioImage load(SafeFileReader& reader);

    // The size of a regular file at `path` that is longer than a channel data
    // file: it opens (its bytes after record 128 are never read), but saving
    // over it cuts them off. None for a file of 1032 bytes or less, or none.
    static std::optional<std::uint64_t> longerFileSize(const std::filesystem::path& path);

    // Saves with SafeFileWriter: a regular file is replaced only by a whole,
    // flushed new one; on any failure the old file is as it was, no temporary
    // is left and DataFileError is thrown.
    static void save(const std::filesystem::path& path, const RadioImage& image, const WriteCall& write = {});
    static void save(SafeFileWriter& writer, const RadioImage& image);

    // A raw memory dump: the 1024 image bytes alone, as hex editors and other
    // tools keep them. A file of another length is refused (WrongLength).
    static RadioImage loadRaw(const std::filesystem::path& path);
    static RadioImage loadRaw(SafeFileReader& reader);
    static void saveRaw(const std::filesystem::path& path, const RadioImage& image);
    static void saveRaw(SafeFileWriter& writer, const RadioImage& image);
};

} // namespace lowband
