#pragma once

#include <filesystem>
#include <string>

namespace lowband {

// The whole text of a CSV or JSON channel list. Throws DataFileError naming
// the file when it cannot be read or is larger than any channel list.
std::string readChannelListText(const std::filesystem::path& path);

} // namespace lowband
