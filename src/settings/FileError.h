// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lowband {

enum class FileFailure {
    CannotOpen,   // missing, no access, or a FIFO nobody reads
    NotAFile,     // a folder, socket, block device (or a FIFO to read): refused
    TooLarge,     // bigger than the reader takes
    ReadError,    // a read from the open file failed
    CannotCreate, // the temporary beside the target cannot be created
    WriteError,   // a write, flush, close or the final rename failed
};

// A file that cannot be read or written. what() names the file (control bytes
// escaped) and the cause in English, with the system's error text where there
// is one; message() is the same for the language in force.
class FileError : public std::runtime_error {
public:
    FileError(FileFailure failure, std::filesystem::path path, TextMessage cause);

    FileFailure failure() const { return failure_; }
    const std::filesystem::path& path() const { return path_; }
    // The cause alone, without the file's name.
    const TextMessage& cause() const { return cause_; }
    // The file's name and the cause.
    TextMessage message() const;

private:
    FileFailure failure_;
    std::filesystem::path path_;
    TextMessage cause_;
};

// The system's own text for an errno value, as the system gives it.
TextMessage systemErrorText(int error);

} // namespace lowband
