// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

#include <filesystem>

namespace lowband {

// The emulated radio's memory from disk: a channel data file (1024 image
// bytes and the identification record) or a bare 1024-byte dump. It is saved
// as a channel data file (ChannelDataFile::save).
class MemoryFile {
public:
    // Throws std::runtime_error naming the file and the cause.
    static RadioImage load(const std::filesystem::path& path);
};

} // namespace lowband
