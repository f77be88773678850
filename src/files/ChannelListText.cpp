#include "files/ChannelListText.h"

#include "files/DataFileError.h"
#include "files/FileBytes.h"

namespace lowband {
namespace {

// Far more than 16 channels in any layout; a bigger file is not a channel list.
constexpr std::size_t kChannelListLimit = 1 << 20;

} // namespace

std::string readChannelListText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readFileBytes(path, kChannelListLimit + 1);
    if (bytes.size() > kChannelListLimit) {
        throw DataFileError(DataFileFailure::WrongLength, path,
                            "\"" + path.string() + "\": more than 1 MiB, which is no channel list");
    }
    return {bytes.begin(), bytes.end()};
}

} // namespace lowband
