// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/FileError.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lowband {

enum class DataFileFailure {
    CannotOpen,          // the file cannot be opened (missing, no access, a FIFO nobody reads)
    NotAFile,            // a folder, a FIFO to read, a socket or a block device
    TooShort,            // it ends before record 128 is complete
    WrongIdentification, // record 128 differs from DataFileTag
    ReadError,           // a read from the open file failed
    WrongLength,         // a raw memory dump that is not 1024 bytes long
    CannotCreate,        // the temporary beside the target cannot be created
    WriteError,          // a write, flush or the final rename failed
};

// A load or save failure. message() names the file and the cause, with the
// system's error text where there is one; what() says it in English.
class DataFileError : public std::runtime_error {
public:
    DataFileError(DataFileFailure failure, std::filesystem::path path, TextMessage message);

    DataFileFailure failure() const { return failure_; }
    const std::filesystem::path& path() const { return path_; }
    const TextMessage& message() const { return message_; }

    // A failure of the safe reader or writer, as a data file's.
    static DataFileError from(const FileError& error);

private:
    DataFileFailure failure_;
    std::filesystem::path path_;
    TextMessage message_;
};

} // namespace lowband
