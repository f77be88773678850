// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ChannelListText.h"

#include "files/DataFileError.h"
#include "settings/PrintableText.h"

#include <vector>

namespace lowband {
namespace {

// Far more than 16 channels in any layout; a bigger file is not a channel list.
constexpr std::size_t kChannelListLimit = 1 << 20;

[[noreturn]] void tooLarge(const std::filesystem::path& path) {
    throw DataFileError(DataFileFailure::WrongLength, path,
                        TextMessage::of("FileNamed", escapeControlBytes(path.string()),
                                        TextMessage::of("ChannelListTooLarge")));
}

} // namespace

std::string readChannelListText(const std::filesystem::path& path) {
    try {
        SafeFileReader reader(path);
        return readChannelListText(reader);
    } catch (const FileError& error) {
        throw DataFileError::from(error);
    }
}

std::string readChannelListText(SafeFileReader& reader) {
    // The size may be unknown; then the count of bytes read below decides.
    if (reader.size() && *reader.size() > kChannelListLimit) {
        tooLarge(reader.path());
    }
    std::vector<std::uint8_t> bytes;
    try {
        // Asks for one byte more than the limit, so that a longer file can be told from one of
        // exactly 1048576 bytes, which is accepted.
        bytes = reader.read(kChannelListLimit + 1);
    } catch (const FileError& error) {
        throw DataFileError::from(error);
    }
    // Catches a file whose size was not known beforehand or that grew after it was asked; a
    // cut-off list is not returned.
    if (bytes.size() > kChannelListLimit) {
        tooLarge(reader.path());
    }
    return {bytes.begin(), bytes.end()};
}

} // namespace lowband
