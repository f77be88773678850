// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "settings/SafeFileReader.h"
#include "settings/SafeFileWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace lowband {

class CliCommandLine;

// The files of lowband-cli's commands, all through the safe reader and
// writer. The name "-" is standard input where a command reads a file and
// standard output where it writes one.
inline constexpr std::string_view kStandardStreamName = "-";

bool isStandardStream(std::string_view name);

// The files a command line names, by their roles: its operands and --base
// are read; -o, --pdf and --trace are written. A written file that is the
// same file as another named (the same device and inode through any name or
// link, or the same path for one yet to be made) would replace what the
// command reads or writes elsewhere: the sentence that says which, else none.
std::optional<std::string> sameFileConflict(const CliCommandLine& line);

// Throws FileError naming the file.
SafeFileReader openInput(const std::string& name);
SafeFileWriter openOutput(const std::string& name);

// Why `name` cannot take what a command will write, found before the work
// that makes it: a folder, a folder that does not exist or may not be written
// to, a device or FIFO that may not be written, a socket. Nothing when it can
// (and for "-").
std::optional<std::string> outputProblem(const std::string& name);

// A channel data file or a raw dump, read or written; throws DataFileError.
RadioImage loadChannelFile(const std::string& name);
RadioImage loadRawDump(const std::string& name);
void saveChannelFile(const std::string& name, const RadioImage& image);
void saveRawDump(const std::string& name, const RadioImage& image);
// A CSV or JSON channel list read, or a text written; throws DataFileError.
std::string readChannelListInput(const std::string& name);
void saveText(const std::string& name, std::string_view text);

} // namespace lowband
