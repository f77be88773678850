// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace lowband {

enum class FileFailure;

// The system calls SafeFileWriter makes, each as its POSIX namesake (-1 and
// errno on failure); tests put in ones that fail. An empty one is the
// system's own.
struct FileWriterCalls {
    using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
    using DescriptorCall = std::function<int(int fd)>;
    using RenameCall = std::function<int(const char* from, const char* to)>;

    WriteCall write = {};
    DescriptorCall fsync = {};       // the temporary
    DescriptorCall close = {};       // the temporary or a device
    RenameCall rename = {};          // the temporary over the target
    DescriptorCall fsyncFolder = {}; // the folder, opened read-only, after the rename
};

// The one way Lowband writes a file.
//
// A regular file (or a new name) is never changed in place: the bytes go to a
// temporary created exclusively beside it under a short name of its own, every
// write is checked, then the temporary is flushed to disk, given the old file's
// permission bits and renamed over the target, and the folder is flushed. A
// symlink is followed to the file it names, so the link stays a link. A
// character device or a FIFO (a terminal, /dev/null, a pipe) is written
// directly; a folder or another special file is refused. Any failure throws
// FileError; up to the rename it leaves the old file as it was, with no
// temporary behind. A folder that cannot be flushed after the rename fails the
// write too: the new bytes are in place, but may not survive a power loss.
class SafeFileWriter {
public:
    using SystemCalls = FileWriterCalls;
    using WriteCall = FileWriterCalls::WriteCall;

    explicit SafeFileWriter(const std::filesystem::path& target, SystemCalls calls = {});
    // Standard output, named "-" in messages; written directly, never closed.
    static SafeFileWriter standardOutput(SystemCalls calls = {});

    // Removes the temporary of an unfinished write.
    ~SafeFileWriter();
    SafeFileWriter(SafeFileWriter&& other) noexcept;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(SafeFileWriter&&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    void write(std::string_view bytes);

    // A file another program part fills by name before commit() (the PDF
    // printer): the temporary itself, or, for a device, FIFO or standard
    // output, a temporary in the system's temporary folder that commit() copies.
    const std::filesystem::path& stagingPath();

    // Makes the written bytes the target's.
    void commit();

    // A file that gets a name only once it is whole (a backup): the bytes go
    // to a temporary in `folder`, and commitAsNew links it to a name.
    static SafeFileWriter newFileIn(const std::filesystem::path& folder, SystemCalls calls = {});
    // Flushes the bytes and gives them the name `target` unless a file has
    // it: false then, and the bytes wait for another name. Never replaces a
    // file, and no name is ever seen with part of its content.
    bool commitAsNew(const std::filesystem::path& target);

    // The name of a temporary this writer makes (one a killed process may
    // leave behind).
    static bool isTemporaryName(std::string_view fileName);

    // The whole file in one go.
    static void writeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                          SystemCalls calls = {});
    static void writeFile(const std::filesystem::path& target, std::string_view bytes,
                          SystemCalls calls = {});

private:
    SafeFileWriter(std::filesystem::path name, int fd, SystemCalls calls);
    void flushAndClose();
    void openTemporary(const std::filesystem::path& folder, std::optional<mode_t> oldMode);
    void openDirectly(const std::filesystem::path& device);
    void copyStagedBytes();
    [[noreturn]] void fail(FileFailure failure, TextMessage cause);
    void removeTemporary();
    void flushFolder(const std::filesystem::path& folder);

    std::filesystem::path name_;   // as the caller gave it, for messages
    std::filesystem::path target_; // the file the bytes end up in (a symlink followed)
    std::filesystem::path temporary_;
    std::filesystem::path staging_; // a device's or a stream's staged bytes
    int fd_ = -1;
    bool ownsDescriptor_ = true;
    bool direct_ = false;
    bool committed_ = false;
    SystemCalls calls_;
};

} // namespace lowband
