// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace lowband::bench {

constexpr std::size_t kMiB = 1024 * 1024;

// A setup.ini of just under 1 MiB: sections and keys no part of the tool
// reads, the real ones last, where a scan finds them latest. The language is
// English and the first start is over, as in the small one beside it.
inline void writeLargeSetup(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    for (int section = 0; written < kMiB - 4096; ++section) {
        const std::string text = "[unused" + std::to_string(section) + "]\nKey1=some value\nKey2=another value\n"
                                 "Key3=a third value\nKey4=and a fourth\n";
        out << text;
        written += text.size();
    }
    out << "[setup]\nFirst=1\nlanguage=english\n[link]\nPort=COM2\nBackupBeforeWrite=1\nVerifyAfterWrite=1\n"
           "[ports]\nCOM2=/dev/ttyUSB7\n";
}

// The small one: what a first start writes.
inline void writeSmallSetup(const std::filesystem::path& path) {
    std::ofstream(path, std::ios::binary) << "[setup]\nFirst=1\nlanguage=english\n";
}

} // namespace lowband::bench
