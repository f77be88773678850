#pragma once

#include "radio/RadioImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace lowband {

// A channel data file: records 0..127 are image blocks 0..127 in address order
// (file offset 8n), record 128 at offset 1024 is DataFileTag. Bytes after
// record 128 are never read.
inline constexpr std::array<std::uint8_t, 8> kDataFileTag = {'L', 'B', 'C', 'H', 'D', 'A', 'T', '1'};
inline constexpr std::size_t kDataFileSize = RadioImage::kSize + kDataFileTag.size(); // 1032

enum class DataFileFailure {
    CannotOpen,          // the file cannot be opened for reading (missing, no access)
    TooShort,            // it ends before record 128 is complete
    WrongIdentification, // record 128 differs from DataFileTag
    ReadError,           // a read from the open file failed
    CannotCreate,        // the temporary beside the target cannot be created
    WriteError,          // a write, flush or the final rename failed
};

// A load or save failure. what() names the file and the cause, with the
// system's error text where there is one.
class DataFileError : public std::runtime_error {
public:
    DataFileError(DataFileFailure failure, std::filesystem::path path, const std::string& message)
        : std::runtime_error(message), failure_(failure), path_(std::move(path)) {}

    DataFileFailure failure() const { return failure_; }
    const std::filesystem::path& path() const { return path_; }

private:
    DataFileFailure failure_;
    std::filesystem::path path_;
};

class ChannelDataFile {
public:
    // The write(2) a save uses; tests put in one that fails part-way.
    using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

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
};

} // namespace lowband
