// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lowband {

// The one way Lowband reads a file. The open never blocks (a FIFO given as a
// file is refused at once instead of waiting for a writer), only a regular
// file is taken, and its size is known before any byte is read. Standard
// input, where a command reads it, is the one stream read as it comes.
// Every failure throws FileError naming the file.
class SafeFileReader {
public:
    explicit SafeFileReader(std::filesystem::path path);
    // Standard input, named "-" in messages; it is read but never closed.
    static SafeFileReader standardInput();

    ~SafeFileReader();
    SafeFileReader(SafeFileReader&& other) noexcept;
    SafeFileReader(const SafeFileReader&) = delete;
    SafeFileReader& operator=(const SafeFileReader&) = delete;
    SafeFileReader& operator=(SafeFileReader&&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The size of a regular file when it was opened; none for standard input.
    std::optional<std::uint64_t> size() const { return size_; }

    // Up to `limit` bytes from where the last read ended; fewer only at the end.
    std::vector<std::uint8_t> read(std::size_t limit);

    // A whole file of at most maxSize bytes; a bigger one is refused (TooLarge)
    // before anything is read.
    static std::vector<std::uint8_t> readWhole(const std::filesystem::path& path, std::size_t maxSize);
    // The same as text, read straight into the string that is returned.
    static std::string readWholeText(const std::filesystem::path& path, std::size_t maxSize);

private:
    SafeFileReader(std::filesystem::path path, int fd, std::optional<std::uint64_t> size, bool owned);
    // Fills `bytes` (sized to the limit) from where the last read ended, and
    // cuts it to what was read.
    template <typename Bytes> void readInto(Bytes& bytes);
    // The size of the file, refused (TooLarge) above maxSize.
    std::size_t checkedSize(std::size_t maxSize) const;

    std::filesystem::path path_;
    int fd_ = -1;
    std::optional<std::uint64_t> size_;
    bool owned_ = true;
};

} // namespace lowband
