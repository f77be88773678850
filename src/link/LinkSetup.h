// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/LinkOptions.h"
#include "link/PortMap.h"

#include <filesystem>
#include <string>

namespace lowband {

// The link's part of setup.ini, read anew at every question so that a change
// made to the file while the tool runs counts at the next read or write:
//   [link] Port=COM1 (or a device path), BackupBeforeWrite=1, VerifyAfterWrite=0
//   [ports] COM1..COM4 = devices
// The setters write the file at once and throw IniFileError when they cannot.
class LinkSetup : public LinkOptions {
public:
    static constexpr const char* kSection = "link";
    static constexpr const char* kDefaultPort = "COM1";

    explicit LinkSetup(std::filesystem::path settingsFile) : file_(std::move(settingsFile)) {}

    bool backupBeforeWrite() const override;
    bool verifyAfterWrite() const override;
    void setBackupBeforeWrite(bool on);
    void setVerifyAfterWrite(bool on);

    // "COM1".."COM4", or a device path.
    std::string chosenPort() const;
    void choosePort(const std::string& port);
    // The device the chosen port opens, by the ports section as it is now.
    std::string portDevice() const;
    PortMap ports() const;

private:
    bool flag(const char* key, bool fallback) const;
    void write(const char* key, const std::string& value);

    std::filesystem::path file_;
};

} // namespace lowband
