// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace lowband::bench {

constexpr std::size_t kMiB = 1024 * 1024;

// The sections of setup.ini a run reads: the language chosen, the first
// start over, a port and the write options set.
constexpr const char* kUsedSections = "[setup]\nFirst=1\nlanguage=english\n[link]\nPort=COM2\nBackupBeforeWrite=1\n"
                                      "VerifyAfterWrite=1\n[ports]\nCOM2=/dev/ttyUSB7\n";

// A setup.ini of just under 1 MiB: sections and keys no part of the tool
// reads, then the used ones, where a scan finds them latest.
inline void writeLargeSetup(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    for (int section = 0; written < kMiB - 4096; ++section) {
        const std::string text = "[unused" + std::to_string(section) + "]\nKey1=some value\nKey2=another value\n"
                                 "Key3=a third value\nKey4=and a fourth\n";
        out << text;
        written += text.size();
    }
    out << kUsedSections;
}

// The small one: the used sections alone.
inline void writeSmallSetup(const std::filesystem::path& path) {
    std::ofstream(path, std::ios::binary) << kUsedSections;
}

} // namespace lowband::bench
