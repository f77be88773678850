#pragma once

#include "files/DataFileError.h"
#include "files/FileBytes.h"
#include "radio/RadioImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace lowband {

// A channel data file: records 0..127 are image blocks 0..127 in address order
// (file offset 8n), record 128 at offset 1024 is DataFileTag. Bytes after
// record 128 are never read.
inline constexpr std::array<std::uint8_t, 8> kDataFileTag = {'L', 'B', 'C', 'H', 'D', 'A', 'T', '1'};
inline constexpr std::size_t kDataFileSize = RadioImage::kSize + kDataFileTag.size(); // 1032

class ChannelDataFile {
public:
    using WriteCall = lowband::WriteCall;

    // The 1032 bytes of a file holding `image`.
    static std::array<std::uint8_t, kDataFileSize> encode(const RadioImage& image);

    // Reads and checks a file; throws DataFileError. Nothing is returned, and
    // so no caller's image changes, unless the whole file checked out.
    static RadioImage load(const std::filesystem::path& path);

    // Replaces `path` atomically: the bytes go to a temporary in the same
    // folder, every write checked, then fsync and rename over the target. On
    // any failure the old file is as it was, the temporary is removed and
    // DataFileError is thrown.
    static void save(const std::filesystem::path& path, const RadioImage& image);
    static void save(const std::filesystem::path& path, const RadioImage& image, const WriteCall& write);

    // A raw memory dump: the 1024 image bytes alone, as hex editors and other
    // tools keep them. A file of another length is refused (WrongLength).
    static RadioImage loadRaw(const std::filesystem::path& path);
    static void saveRaw(const std::filesystem::path& path, const RadioImage& image);
};

} // namespace lowband
