// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/MemoryFile.h"

#include "files/ChannelDataFile.h"

namespace lowband {

// Tells the two formats apart by size alone: exactly kSize bytes means a bare dump, anything else
// a channel data file.
RadioImage MemoryFile::load(const std::filesystem::path& path) {
    SafeFileReader reader(path);
    if (reader.size() == RadioImage::kSize) {
        return ChannelDataFile::loadRaw(reader);
    }
    return ChannelDataFile::load(reader);
}

} // namespace lowband
