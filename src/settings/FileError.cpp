#include "settings/FileError.h"

#include "settings/PrintableText.h"

namespace lowband {

FileError::FileError(FileFailure failure, std::filesystem::path path, const std::string& cause)
    : std::runtime_error("\"" + escapeControlBytes(path.string()) + "\": " + cause), failure_(failure),
      path_(std::move(path)), cause_(cause) {}

} // namespace lowband
