// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lowband {

// The lock file that keeps two programs off one serial device, as Qt's serial
// port (and so the desktop tool) makes it: "LCK..ttyUSB0" in the first lock
// folder that can hold it, made exclusively and held with flock(2), its lines
// the holder's process id, program name, host name, machine id and boot id.
// A lock whose holder has gone is stale and taken over.
class SerialLockFile {
public:
    enum class Outcome {
        Taken,
        Held,    // another running program holds the device
        NoPlace, // no lock folder can be written
    };

    // The folders looked at, in order; the tests give their own.
    static std::vector<std::filesystem::path> systemFolders();

    explicit SerialLockFile(std::vector<std::filesystem::path> folders = systemFolders());
    ~SerialLockFile();
    SerialLockFile(const SerialLockFile&) = delete;
    SerialLockFile& operator=(const SerialLockFile&) = delete;

    // Takes the device's lock; the lock held before, if any, is let go first.
    Outcome take(const std::string& device);
    // Removes the lock file, if this holds one.
    void release();

    // "LCK..ttyUSB0" for /dev/ttyUSB0; other paths with their slashes as "_".
    static std::string fileNameFor(const std::string& device);
    // The file of the lock held; empty when none is.
    const std::filesystem::path& path() const { return path_; }

private:
    // The file in the first folder that can be read and either has it or can be written.
    std::filesystem::path placeFor(const std::string& device) const;
    enum class Attempt { Made, Held, Stale, Failed };
    // Makes the file; a stale one found there is removed.
    Attempt create(const std::filesystem::path& file);

    std::vector<std::filesystem::path> folders_;
    std::filesystem::path path_;
    int descriptor_ = -1;
};

} // namespace lowband
