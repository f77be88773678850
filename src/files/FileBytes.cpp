/*
 * Reads a file's leading bytes and replaces a file's content as a whole, on POSIX calls. A save
 * goes through a temporary in the target's folder in a fixed order: create, write, fsync, close,
 * rename, then fsync of the folder. Until the rename the target is untouched, and an exception
 * before it lets the temporary's destructor delete the unfinished file. Failures of these steps
 * leave through one helper that throws DataFileError with the quoted path and the system's error
 * text.
 */
#include "files/FileBytes.h"

#include "files/DataFileError.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lowband {
namespace {

std::string inQuotes(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

std::string systemText(int error) {
    return std::strerror(error);
}

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // A failed open leaves a negative descriptor here, which must not be closed.
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// A new file beside the target, created the way a plain create would be (mode
// 0666 less the umask; the old file's mode when there is one). Removed when it
// goes out of scope unless the rename has taken it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        // A bare file name has an empty parent path; "." makes it a folder that can be opened
        // later for its fsync. Staying in the target's folder also keeps the rename within one
        // directory.
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        static std::atomic<unsigned> counter = 0;
        // The process id separates running programs and the counter separates saves within one.
        // O_EXCL refuses a name that exists, such as a leftover file, and only that case tries the
        // next number; other errors end the loop.
        do {
            path_ = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(++counter));
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd_ < 0 && errno == EEXIST);
        // Kept apart from fd_, because close() resets fd_ while the destructor still has to know
        // that there is a file to remove.
        created_ = fd_ >= 0;
        struct stat old {};
        // The mode given to open is reduced by the umask, so the old file's permission bits are
        // set explicitly afterwards. Without an old file stat fails and the created mode stays.
        if (fd_ >= 0 && ::stat(target.c_str(), &old) == 0) {
            ::fchmod(fd_, old.st_mode & 07777);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (created_ && !renamed_) {
            ::unlink(path_.c_str());
        }
    }
    bool created() const { return created_; }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    // Closes now, so that a failing close is reported: 0 or an errno.
    int close() {
        const int result = ::close(fd_);
        // Cleared even when close failed, so that the destructor does not close the same number
        // again; by then it could belong to another open file.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    void markRenamed() { renamed_ = true; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

[[noreturn]] void fail(DataFileFailure failure, const std::filesystem::path& path, const std::string& what) {
    throw DataFileError(failure, path, inQuotes(path) + ": " + what);
}

} // namespace

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path, std::size_t limit) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        fail(DataFileFailure::CannotOpen, path, "cannot open the file: " + systemText(errno));
    }
    // The buffer takes its full size up front, so limit bytes are allocated even for a tiny file;
    // the resize at the end cuts it to what was read.
    std::vector<std::uint8_t> bytes(limit);
    std::size_t have = 0;
    // One read may deliver less than asked: with a limit of 1024, a read of 600 is followed by a
    // request for 424. A full result does not tell whether the file goes on beyond limit.
    while (have < limit) {
        const ssize_t got = ::read(file.get(), bytes.data() + have, limit - have);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(DataFileFailure::ReadError, path, "cannot read the file: " + systemText(errno));
        }
        if (got == 0) {
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    writeFileAtomically(path, bytes,
                        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); });
}

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const WriteCall& write) {
    TemporaryFile temporary(path);
    if (!temporary.created()) {
        fail(DataFileFailure::CannotCreate, path,
             "cannot create a file in " + inQuotes(temporary.path().parent_path()) + ": " +
                 systemText(errno));
    }
    std::size_t done = 0;
    // Goes on after a partial write from the first byte not yet taken. With no bytes the loop is
    // skipped and the target becomes an empty file.
    while (done < bytes.size()) {
        const ssize_t written = write(temporary.fd(), bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A return of 0 sets no errno, so EIO stands in for it. Treating 0 as a failure also
            // keeps the loop from spinning without progress.
            const int error = written < 0 ? errno : EIO;
            fail(DataFileFailure::WriteError, path,
                 "cannot save: writing failed after " + std::to_string(done) +
                     " bytes: " + systemText(error));
        }
        done += static_cast<std::size_t>(written);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file with missing content.
    if (::fsync(temporary.fd()) != 0) {
        fail(DataFileFailure::WriteError, path, "cannot save: flushing to disk failed: " + systemText(errno));
    }
    // Some file systems report a write error only at close, so this is checked while the old file
    // is still in place.
    if (const int error = temporary.close()) {
        fail(DataFileFailure::WriteError, path, "cannot save: closing failed: " + systemText(error));
    }
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        fail(DataFileFailure::WriteError, path,
             "cannot save: replacing the file failed: " + systemText(errno));
    }
    // From here on the temporary's name is gone, and the destructor must not unlink it.
    temporary.markRenamed();
    // The rename itself reaches the disk with the folder's entry.
    const int folder = ::open(temporary.path().parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target already has its new content, so a folder that cannot be opened does not turn the
    // save into a failure.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace lowband
