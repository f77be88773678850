// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SafeFileWriter.h"

#include "settings/FileError.h"
#include "settings/FileKind.h"
#include "settings/PrintableText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lowband {
namespace {

// As many links as the kernel follows in a path.
constexpr int kMaxLinks = 40;

// The calls not put in by a test are the system's.
SafeFileWriter::SystemCalls withSystemCalls(SafeFileWriter::SystemCalls calls) {
    // Each call left empty gets the system function, so the rest of the class can use calls_
    // without testing for an empty one.
    if (!calls.write) {
        calls.write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    }
    if (!calls.fsync) {
        calls.fsync = ::fsync;
    }
    if (!calls.close) {
        calls.close = ::close;
    }
    if (!calls.rename) {
        calls.rename = ::rename;
    }
    if (!calls.fsyncFolder) {
        calls.fsyncFolder = ::fsync;
    }
    return calls;
}

// The file a chain of symlinks ends at (the name itself when it is none).
std::filesystem::path followLinks(const std::filesystem::path& name) {
    std::filesystem::path path = name;
    // Looks at up to 41 names, so a chain of exactly 40 links still reaches its end. A longer
    // chain or a loop ends in the ELOOP error below.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat status {};
        // A name that does not exist also ends the chain. A link to a missing file therefore
        // yields the missing name, and the file is created there while the link stays.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::vector<char> buffer(PATH_MAX);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return path;
        }
        // readlink adds no closing NUL, so the string is built from the returned length.
        const std::filesystem::path link(std::string(buffer.data(), static_cast<std::size_t>(length)));
        // A relative link counts from the folder of the link itself: "/a/b" pointing to "c/d"
        // leads to "/a/c/d".
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    throw FileError(FileFailure::CannotCreate, name,
                    TextMessage::of("FileCannotWrite", systemErrorText(ELOOP)));
}

constexpr std::string_view kTemporaryPrefix = ".lb";
constexpr std::string_view kTemporarySuffix = ".tmp";
// Must agree with the width in temporaryName's format and its lower-case digits, because
// isTemporaryName recognises names by this exact shape.
constexpr std::size_t kTemporaryDigits = 8;

// A short name of its own: a long target name must not make it too long.
std::string temporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    char digits[kTemporaryDigits + 1];
    // Keeps the low 32 bits and pads with zeros, so the length is fixed: 0x1f gives
    // ".lb0000001f.tmp", 15 characters.
    std::snprintf(digits, sizeof digits, "%08llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    return std::string(kTemporaryPrefix) + digits + std::string(kTemporarySuffix);
}

// What a plain create gives, before the umask.
constexpr mode_t kNewFileMode = 0666;

} // namespace

// Starts in direct mode on a descriptor it does not own: bytes go straight out and nothing is
// renamed. newFileIn also starts from here and then switches the mode.
SafeFileWriter::SafeFileWriter(std::filesystem::path name, int fd, SystemCalls calls)
    : name_(std::move(name)), fd_(fd), ownsDescriptor_(false), direct_(true),
      calls_(withSystemCalls(std::move(calls))) {}

// The kind of target decides the way of writing. A missing or regular file is built in a temporary
// and renamed over at commit, so its old content stays until then. A character device or FIFO is
// written directly; anything else is refused. name_ keeps the caller's spelling for error
// messages.
SafeFileWriter::SafeFileWriter(const std::filesystem::path& target, SystemCalls calls)
    : name_(target), calls_(withSystemCalls(std::move(calls))) {
    // Renaming onto a symlink would replace the link, so the rename must aim at the file it leads
    // to.
    target_ = followLinks(target);
    // The temporary goes beside the target because rename cannot cross file systems. A bare name
    // such as "report.txt" has an empty parent, which stands for the current folder.
    const std::filesystem::path folder = target_.parent_path().empty() ? "." : target_.parent_path();
    struct stat status {};
    if (::stat(target_.c_str(), &status) != 0) {
        // Only a missing file means "create". Another error, such as a folder that may not be
        // searched, is reported before anything is created.
        if (errno != ENOENT) {
            throw FileError(FileFailure::CannotCreate, name_,
                            TextMessage::of("FileCannotWrite", systemErrorText(errno)));
        }
        openTemporary(folder, std::nullopt);
    } else if (S_ISREG(status.st_mode)) {
        // Carries over the permission, set-ID and sticky bits; without them the replacement would
        // get the default mode of a new file.
        openTemporary(folder, status.st_mode & 07777);
    } else if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
        openDirectly(target_);
    } else {
        throw FileError(FileFailure::NotAFile, name_,
                        TextMessage::of("FileWriteNotAFile", describeFileKind(status.st_mode)));
    }
}

// Opens a temporary before the final name is known. target_ stays empty, so such a writer is
// finished with commitAsNew, not commit.
SafeFileWriter SafeFileWriter::newFileIn(const std::filesystem::path& folder, SystemCalls calls) {
    SafeFileWriter writer(folder, -1, std::move(calls));
    writer.ownsDescriptor_ = true;
    writer.direct_ = false;
    writer.openTemporary(folder, std::nullopt);
    return writer;
}

bool SafeFileWriter::isTemporaryName(std::string_view fileName) {
    if (fileName.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
        !fileName.starts_with(kTemporaryPrefix) || !fileName.ends_with(kTemporarySuffix)) {
        return false;
    }
    // Upper-case digits do not match: ".lb0000001F.tmp" is not taken for a temporary.
    const std::string_view digits = fileName.substr(kTemporaryPrefix.size(), kTemporaryDigits);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

SafeFileWriter SafeFileWriter::standardOutput(SystemCalls calls) {
    // The descriptor is not owned, so neither commit nor the destructor closes standard output.
    return SafeFileWriter("-", STDOUT_FILENO, std::move(calls));
}

SafeFileWriter::SafeFileWriter(SafeFileWriter&& other) noexcept
    : name_(std::move(other.name_)), target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)), staging_(std::move(other.staging_)), fd_(other.fd_),
      ownsDescriptor_(other.ownsDescriptor_), direct_(other.direct_), committed_(other.committed_),
      calls_(std::move(other.calls_)) {
    // The moved-from writer must forget the descriptor and both names, or its destructor would
    // close and delete what the new writer still uses. A moved-from path is not guaranteed to be
    // empty, hence the explicit clears.
    other.fd_ = -1;
    other.temporary_.clear();
    other.staging_.clear();
}

SafeFileWriter::~SafeFileWriter() {
    removeTemporary();
}

// Can run more than once: it resets the descriptor and names it has dealt with, so the destructor
// finds nothing left after fail or a direct commit. The staging file goes even after a successful
// commit, as its bytes have been copied by then.
void SafeFileWriter::removeTemporary() {
    if (fd_ >= 0 && ownsDescriptor_) {
        ::close(fd_);
    }
    fd_ = -1;
    if (!temporary_.empty() && !committed_) {
        ::unlink(temporary_.c_str());
    }
    if (!staging_.empty()) {
        ::unlink(staging_.c_str());
    }
    temporary_.clear();
    staging_.clear();
}

void SafeFileWriter::openTemporary(const std::filesystem::path& folder, std::optional<mode_t> oldMode) {
    // O_EXCL refuses a name that already exists, so no other file is opened or cut short. A clash
    // draws a new name; other errors end the loop.
    do {
        temporary_ = folder / temporaryName();
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    } while (fd_ < 0 && errno == EEXIST);
    if (fd_ < 0) {
        const int error = errno;
        // No file was created under this name, so it must not stay behind for a later unlink.
        temporary_.clear();
        throw FileError(FileFailure::CannotCreate, name_,
                        TextMessage::of("FileCannotCreateIn", escapeControlBytes(folder.string()),
                                        systemErrorText(error)));
    }
    // A new file has 0666 less the umask from the create; an old one's bits carry over.
    if (oldMode && ::fchmod(fd_, *oldMode) != 0) {
        fail(FileFailure::CannotCreate, TextMessage::of("FileKeepMode", systemErrorText(errno)));
    }
}

void SafeFileWriter::openDirectly(const std::filesystem::path& device) {
    direct_ = true;
    // O_NONBLOCK: a FIFO nobody reads is refused at once instead of waiting.
    fd_ = ::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        // ENXIO is what a non-blocking open for writing gives on a FIFO without a reader, so it
        // gets a message of its own.
        throw FileError(FileFailure::CannotOpen, name_,
                        error == ENXIO ? TextMessage::of("FileNoFifoReader")
                                       : TextMessage::of("FileCannotWrite", systemErrorText(error)));
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

// Cleans up before throwing instead of leaving it to the destructor, which does not run when the
// failure happens inside a constructor, as with fchmod in openTemporary. Afterwards the writer has
// no descriptor and cannot be written to again.
void SafeFileWriter::fail(FileFailure failure, TextMessage cause) {
    removeTemporary();
    throw FileError(failure, name_, std::move(cause));
}

void SafeFileWriter::write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    // A write may take only part of the bytes: of 100, a first call may take 60, and the next
    // starts at offset 60 with 40 left.
    while (done < bytes.size()) {
        const ssize_t written = calls_.write(fd_, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 sets no errno and would keep this loop turning without progress, so it is
        // reported as EIO.
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            fail(FileFailure::WriteError,
                 TextMessage::of("FileWriteFailedAfter", std::to_string(done), systemErrorText(error)));
        }
        done += static_cast<std::size_t>(written);
    }
}

void SafeFileWriter::write(std::string_view bytes) {
    write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Gives a path for code that writes by file name. Normally that is the temporary which commit
// renames; in direct mode it is a separate file whose bytes commit copies to the output. Repeated
// calls return the same path.
const std::filesystem::path& SafeFileWriter::stagingPath() {
    if (!direct_) {
        return temporary_;
    }
    if (staging_.empty()) {
        std::filesystem::path folder = std::filesystem::temp_directory_path();
        int fd = -1;
        do {
            staging_ = folder / temporaryName();
            // Mode 0600 keeps the staged content from other users, since the folder for temporary
            // files is usually shared. The descriptor is closed again below, because only the name
            // is needed.
            fd = ::open(staging_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EEXIST);
        if (fd < 0) {
            const int error = errno;
            staging_.clear();
            fail(FileFailure::CannotCreate,
                 TextMessage::of("FileCannotCreateIn", escapeControlBytes(folder.string()),
                                 systemErrorText(error)));
        }
        ::close(fd);
    }
    return staging_;
}

// Sends the staging file through write in pieces of up to 64 KiB, so its size does not decide the
// memory used.
void SafeFileWriter::copyStagedBytes() {
    const int fd = ::open(staging_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(FileFailure::WriteError, TextMessage::of("FileReadBack", systemErrorText(errno)));
    }
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            fail(FileFailure::WriteError, TextMessage::of("FileReadBack", systemErrorText(error)));
        }
        if (got == 0) {
            break;
        }
        // write throws on failure after cleaning up the writer's own state, but it does not know
        // this local descriptor, which has to be closed here.
        try {
            write(std::span(buffer.data(), static_cast<std::size_t>(got)));
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
}

// For a file the order matters: flush and close the temporary, rename it, then flush the folder.
// Renaming before the flush could leave the target's name on incomplete content after a crash.
// Without a commit the destructor deletes the temporary and the target keeps its old content.
void SafeFileWriter::commit() {
    if (direct_) {
        if (!staging_.empty()) {
            copyStagedBytes();
        }
        if (ownsDescriptor_ && calls_.close(fd_) != 0) {
            // Cleared first, so that the cleanup in fail does not close the same descriptor a
            // second time.
            fd_ = -1;
            fail(FileFailure::WriteError, TextMessage::of("FileCloseFailed", systemErrorText(errno)));
        }
        fd_ = -1;
        committed_ = true;
        // With fd_ already -1 this closes nothing; it removes the staging file.
        removeTemporary();
        return;
    }
    flushAndClose();
    if (calls_.rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(FileFailure::WriteError, TextMessage::of("FileReplaceFailed", systemErrorText(errno)));
    }
    // Set before the folder flush, since fail would otherwise delete by the temporary's name. If
    // that flush fails, the error is thrown although the new content already stands under the
    // target's name.
    committed_ = true;
    const std::filesystem::path folder = temporary_.parent_path();
    temporary_.clear();
    flushFolder(folder);
}

void SafeFileWriter::flushAndClose() {
    // Already flushed and closed, as when commitAsNew is tried again with another name.
    if (fd_ < 0) {
        return;
    }
    if (calls_.fsync(fd_) != 0) {
        fail(FileFailure::WriteError, TextMessage::of("FileFlushFailed", systemErrorText(errno)));
    }
    const int closed = calls_.close(fd_);
    // Linux releases the descriptor even when close reports an error, so it must not be closed
    // again by the cleanup.
    fd_ = -1;
    if (closed != 0) {
        fail(FileFailure::WriteError, TextMessage::of("FileCloseFailed", systemErrorText(errno)));
    }
}

void SafeFileWriter::flushFolder(const std::filesystem::path& folder) {
    // The rename itself reaches the disk with the folder's entry.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(FileFailure::WriteError, TextMessage::of("FileFolderFlushFailed", systemErrorText(errno)));
    }
    const int synced = calls_.fsyncFolder(fd);
    // Kept before close, which may change errno and so hide the reason for a failed flush.
    const int error = errno;
    ::close(fd);
    // EINVAL: a file system that cannot flush a folder at all; its renames are as durable as it makes them.
    if (synced != 0 && error != EINVAL) {
        fail(FileFailure::WriteError, TextMessage::of("FileFolderFlushFailed", systemErrorText(error)));
    }
}

// Gives the finished temporary its name only if that name is free. On false the temporary is kept,
// so the caller can try another name; the bytes are not written again, and the destructor removes
// the file if no attempt succeeds.
bool SafeFileWriter::commitAsNew(const std::filesystem::path& target) {
    // Errors from here on name the file being created instead of the folder given to newFileIn.
    name_ = target;
    flushAndClose();
    // A rename that never replaces; where the file system cannot do that, a
    // hard link (which fails on an existing name too) and the temporary's removal.
    int named = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (named != 0 && (errno == EINVAL || errno == ENOSYS)) {
        named = ::link(temporary_.c_str(), target.c_str());
        if (named == 0) {
            ::unlink(temporary_.c_str());
        }
    }
    if (named != 0) {
        // Both the rename and the hard link report a taken name with EEXIST, so one check serves
        // both ways.
        if (errno == EEXIST) {
            return false;
        }
        fail(FileFailure::WriteError, TextMessage::of("FileNameFailed", systemErrorText(errno)));
    }
    committed_ = true;
    const std::filesystem::path folder = temporary_.parent_path();
    temporary_.clear();
    flushFolder(folder);
    return true;
}

void SafeFileWriter::writeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                               SystemCalls calls) {
    // If write or commit throws, the writer has already removed its temporary, so a failure before
    // the rename leaves an existing regular file as it was.
    SafeFileWriter writer(target, std::move(calls));
    writer.write(bytes);
    writer.commit();
}

void SafeFileWriter::writeFile(const std::filesystem::path& target, std::string_view bytes,
                               SystemCalls calls) {
    SafeFileWriter writer(target, std::move(calls));
    writer.write(bytes);
    writer.commit();
}

} // namespace lowband
