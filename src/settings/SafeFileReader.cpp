// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SafeFileReader.h"

#include "settings/FileError.h"
#include "settings/FileKind.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lowband {

// Wraps a descriptor that is already open, without the checks of the public constructor. With
// `owned` false the destructor leaves the descriptor open.
SafeFileReader::SafeFileReader(std::filesystem::path path, int fd, std::optional<std::uint64_t> size,
                               bool owned)
    : path_(std::move(path)), fd_(fd), size_(size), owned_(owned) {}

SafeFileReader::SafeFileReader(std::filesystem::path path) : path_(std::move(path)) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; a regular file
    // reads the same either way.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        throw FileError(FileFailure::CannotOpen, path_,
                        TextMessage::of("FileCannotOpen", systemErrorText(errno)));
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so kind and size belong to the very file that will
    // be read even if the name is given to another file meanwhile.
    if (::fstat(fd_, &status) != 0) {
        // Saved first, because close may change errno. The descriptor is closed by hand here since
        // no destructor runs for an object whose constructor throws.
        const int error = errno;
        ::close(fd_);
        throw FileError(FileFailure::CannotOpen, path_,
                        TextMessage::of("FileCannotOpen", systemErrorText(error)));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw FileError(FileFailure::NotAFile, path_,
                        TextMessage::of("FileReadNotAFile", describeFileKind(status.st_mode)));
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

SafeFileReader SafeFileReader::standardInput() {
    // Has no size, so checkedSize, which needs one, must not be called on this reader.
    return SafeFileReader("-", STDIN_FILENO, std::nullopt, false);
}

SafeFileReader::SafeFileReader(SafeFileReader&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), size_(other.size_), owned_(other.owned_) {
    // Leaves the moved-from reader without a descriptor, so it is closed once, by the new owner.
    other.fd_ = -1;
}

SafeFileReader::~SafeFileReader() {
    if (fd_ >= 0 && owned_) {
        ::close(fd_);
    }
}

std::vector<std::uint8_t> SafeFileReader::read(std::size_t limit) {
    // The whole limit is allocated before reading, so the memory used follows `limit`, not the
    // bytes that arrive.
    std::vector<std::uint8_t> bytes(limit);
    readInto(bytes);
    return bytes;
}

template <typename Bytes> void SafeFileReader::readInto(Bytes& bytes) {
    const std::size_t limit = bytes.size();
    std::size_t have = 0;
    // One read may return less than asked for, as pipes often do: with a limit of 10, reads of 4
    // and 6 bytes fill the buffer in two rounds. An interrupted read is repeated and loses
    // nothing.
    while (have < limit) {
        const ssize_t got = ::read(fd_, bytes.data() + have, limit - have);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw FileError(FileFailure::ReadError, path_,
                            TextMessage::of("FileReadFailed", systemErrorText(errno)));
        }
        if (got == 0) {
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    // A file that shrank after it was opened gives fewer bytes than its size said. One that grew
    // is cut at the size seen at opening.
    bytes.resize(have);
}

std::size_t SafeFileReader::checkedSize(std::size_t maxSize) const {
    // Compared in 64 bits before the conversion to size_t, so a huge size cannot wrap to a small
    // one. A size equal to maxSize is accepted.
    if (*size_ > maxSize) {
        throw FileError(FileFailure::TooLarge, path_,
                        TextMessage::of("FileTooLarge", std::to_string(*size_), std::to_string(maxSize)));
    }
    return static_cast<std::size_t>(*size_);
}

std::vector<std::uint8_t> SafeFileReader::readWhole(const std::filesystem::path& path, std::size_t maxSize) {
    SafeFileReader reader(path);
    return reader.read(reader.checkedSize(maxSize));
}

std::string SafeFileReader::readWholeText(const std::filesystem::path& path, std::size_t maxSize) {
    SafeFileReader reader(path);
    std::string text(reader.checkedSize(maxSize), '\0');
    reader.readInto(text);
    return text;
}

} // namespace lowband
