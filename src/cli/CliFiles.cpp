// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliFiles.h"

#include "cli/CliCommandLine.h"
#include "files/ChannelDataFile.h"
#include "files/ChannelListText.h"
#include "settings/PrintableText.h"

#include <sys/stat.h>
#include <vector>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace lowband {

namespace {

// Guards and carries out the file access of commands. sameFileConflict() and outputProblem() are
// questions to ask before work begins: they open nothing and answer with a sentence or nothing.
// The load and save helpers then do the transfer, choosing the standard streams for "-" and
// ChannelDataFile or the channel list reader for the format. These two tables sort the options
// into files read and files written, so a new option that names a file must be added to one of
// them to be compared.
constexpr std::string_view kReadOptions[] = {"base"};
constexpr std::string_view kWrittenOptions[] = {"output", "pdf", "trace"};

// Two names of one regular file, or one path twice for a file not yet there.
// Devices and FIFOs are written in place, never replaced, and may repeat.
bool sameFile(const std::string& written, const std::string& other) {
    struct stat a {};
    struct stat b {};
    const bool aExists = ::stat(written.c_str(), &a) == 0;
    const bool bExists = ::stat(other.c_str(), &b) == 0;
    // Device and inode see through links and other spellings. The regular file test lets /dev/null
    // be named twice.
    if (aExists && bExists) {
        return S_ISREG(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }
    std::error_code error;
    // Reached when at least one is missing; if just one exists they differ. For two missing files
    // the resolved paths decide, so "out.csv" and "./out.csv" count as one.
    return !aExists && !bExists &&
           std::filesystem::weakly_canonical(std::filesystem::absolute(written, error), error) ==
               std::filesystem::weakly_canonical(std::filesystem::absolute(other, error), error);
}

} // namespace

// Collects the files read, then tests each written file against that list and adds it. Returns the
// first conflict found, in the order of kWrittenOptions, not of the command line.
std::optional<std::string> sameFileConflict(const CliCommandLine& line) {
    std::vector<std::string> named = line.operands();
    for (const std::string_view option : kReadOptions) {
        if (const auto value = line.value(option)) {
            named.push_back(*value);
        }
    }
    for (const std::string_view option : kWrittenOptions) {
        const std::optional<std::string> written = line.value(option);
        // Standard output cannot replace a file, so "-" is neither compared nor added.
        if (!written || isStandardStream(*written)) {
            continue;
        }
        for (const std::string& other : named) {
            if (!isStandardStream(other) && sameFile(*written, other)) {
                return "--" + std::string(option) + " \"" + escapeControlBytes(*written) +
                       "\" is the same file as \"" + escapeControlBytes(other) +
                       "\", which it would replace; nothing was read or written.";
            }
        }
        // Added after its own comparison, so it never matches itself but later options see it:
        // with "-o a.csv --pdf a.csv", output passes and pdf is the one reported.
        named.push_back(*written);
    }
    return std::nullopt;
}

bool isStandardStream(std::string_view name) {
    return name == kStandardStreamName;
}

SafeFileReader openInput(const std::string& name) {
    return isStandardStream(name) ? SafeFileReader::standardInput() : SafeFileReader(name);
}

SafeFileWriter openOutput(const std::string& name) {
    return isStandardStream(name) ? SafeFileWriter::standardOutput() : SafeFileWriter(name);
}

// Resolves the name to its final path, rules out what cannot be written, then tests either the
// device itself or the folder around the file. The answer holds only for the moment of the call,
// so the write itself can still fail.
std::optional<std::string> outputProblem(const std::string& name) {
    if (isStandardStream(name)) {
        return std::nullopt;
    }
    std::error_code error;
    // Made absolute first so that a bare "out.csv" has a parent folder to test below.
    const std::filesystem::path target =
        std::filesystem::weakly_canonical(std::filesystem::absolute(name), error);
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    if (std::filesystem::is_directory(status)) {
        return name + ": this is a folder, not a file";
    }
    if (std::filesystem::is_socket(status)) {
        return name + ": this is a socket, not a file";
    }
    // A regular file or a missing one skips this branch and is judged by its folder.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A device or a FIFO is written directly.
        if (::access(target.c_str(), W_OK) != 0) {
            return name + ": " + std::strerror(errno);
        }
        return std::nullopt;
    }
    const std::filesystem::path folder = target.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        return name + ": the folder " + folder.string() + " does not exist";
    }
    // The file is written beside itself and renamed into place.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return name + ": the folder " + folder.string() + " cannot be written to (" + std::strerror(errno) +
               ")";
    }
    return std::nullopt;
}

RadioImage loadChannelFile(const std::string& name) {
    if (isStandardStream(name)) {
        SafeFileReader input = SafeFileReader::standardInput();
        return ChannelDataFile::load(input);
    }
    return ChannelDataFile::load(name);
}

RadioImage loadRawDump(const std::string& name) {
    if (isStandardStream(name)) {
        SafeFileReader input = SafeFileReader::standardInput();
        return ChannelDataFile::loadRaw(input);
    }
    return ChannelDataFile::loadRaw(name);
}

void saveChannelFile(const std::string& name, const RadioImage& image) {
    if (isStandardStream(name)) {
        SafeFileWriter output = SafeFileWriter::standardOutput();
        ChannelDataFile::save(output, image);
        return;
    }
    ChannelDataFile::save(name, image);
}

void saveRawDump(const std::string& name, const RadioImage& image) {
    if (isStandardStream(name)) {
        SafeFileWriter output = SafeFileWriter::standardOutput();
        ChannelDataFile::saveRaw(output, image);
        return;
    }
    ChannelDataFile::saveRaw(name, image);
}

std::string readChannelListInput(const std::string& name) {
    if (isStandardStream(name)) {
        SafeFileReader input = SafeFileReader::standardInput();
        return readChannelListText(input);
    }
    return readChannelListText(name);
}

// Turns FileError into DataFileError, so callers handle one exception type for loading and saving.
// When write() throws, commit() is not reached.
void saveText(const std::string& name, std::string_view text) {
    try {
        SafeFileWriter output = openOutput(name);
        output.write(text);
        output.commit();
    } catch (const FileError& error) {
        throw DataFileError::from(error);
    }
}

} // namespace lowband
