// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FileError.h"

#include "settings/LanguageTexts.h"
#include "settings/PrintableText.h"

#include <cstring>

namespace lowband {
namespace {

TextMessage namedFile(const std::filesystem::path& path, const TextMessage& cause) {
    return TextMessage::of("FileNamed", escapeControlBytes(path.string()), cause);
}

} // namespace

// The base is initialised first, so namedFile() reads path and cause before the members move them
// away.
FileError::FileError(FileFailure failure, std::filesystem::path path, TextMessage cause)
    : std::runtime_error(englishText(namedFile(path, cause))), failure_(failure), path_(std::move(path)),
      cause_(std::move(cause)) {}

// Built anew from the kept parts at each call, whereas what() keeps the English text fixed at
// construction.
TextMessage FileError::message() const {
    return namedFile(path_, cause_);
}

TextMessage systemErrorText(int error) {
    return TextMessage::plain(std::strerror(error));
}

} // namespace lowband
