// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/LinkOptions.h"
#include "link/PortMap.h"
#include "settings/SettingsFile.h"

#include <string>

namespace lowband {

// The link's part of setup.ini, from the program's one reading of it, read
// again by reread() once as each exchange starts, so that a change made to the
// file while the tool runs counts from the next read or write; the questions
// answer from that reading:
//   [link] Port=COM1 (or a device path), BackupBeforeWrite=1, VerifyAfterWrite=0
//   [ports] COM1..COM4 = devices
// A file that cannot be read answers with the defaults (where it is read for
// the language, the window says why). The setters write the file at once and
// throw IniFileError when they cannot.
class LinkSetup : public LinkOptions {
public:
    static constexpr const char* kSection = "link";
    static constexpr const char* kDefaultPort = "COM1";

    explicit LinkSetup(SettingsFile& settings);

    void reread();

    bool backupBeforeWrite() const override;
    bool verifyAfterWrite() const override;
    void setBackupBeforeWrite(bool on);
    void setVerifyAfterWrite(bool on);

    // "COM1".."COM4", or a device path.
    std::string chosenPort() const;
    void choosePort(const std::string& port);
    // The device the chosen port opens, by the ports section as it is now.
    std::string portDevice() const;
    // The same by a reading of setup.ini.
    static std::string portDevice(const IniFile& settings);
    PortMap ports() const;

private:
    bool flag(const char* key, bool fallback) const;
    void write(const char* key, const std::string& value);

    SettingsFile& settings_;
};

} // namespace lowband
