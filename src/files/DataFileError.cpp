// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DataFileError.h"

#include "settings/LanguageTexts.h"

namespace lowband {
namespace {

// TooLarge has no counterpart among the data file failures and is reported as ReadError.
// WriteError leaves the switch for the final return, which also gives a value without a case a
// defined result.
DataFileFailure dataFileFailure(FileFailure failure) {
    switch (failure) {
    case FileFailure::CannotOpen:
        return DataFileFailure::CannotOpen;
    case FileFailure::NotAFile:
        return DataFileFailure::NotAFile;
    case FileFailure::TooLarge:
    case FileFailure::ReadError:
        return DataFileFailure::ReadError;
    case FileFailure::CannotCreate:
        return DataFileFailure::CannotCreate;
    case FileFailure::WriteError:
        break;
    }
    return DataFileFailure::WriteError;
}

} // namespace

// The base class is initialised before the members, so englishText reads the message before it is
// moved into message_.
DataFileError::DataFileError(DataFileFailure failure, std::filesystem::path path, TextMessage message)
    : std::runtime_error(englishText(message)), failure_(failure), path_(std::move(path)),
      message_(std::move(message)) {}

DataFileError DataFileError::from(const FileError& error) {
    return DataFileError(dataFileFailure(error.failure()), error.path(), error.message());
}

} // namespace lowband
