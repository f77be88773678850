// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSetup.h"

#include "settings/IniFile.h"

namespace lowband {

bool LinkSetup::flag(const char* key, bool fallback) const {
    const std::string value = IniFile::loadOrEmpty(file_).readString(kSection, key, fallback ? "1" : "0");
    return value.empty() ? fallback : value != "0";
}

void LinkSetup::write(const char* key, const std::string& value) {
    IniFile settings = IniFile::load(file_);
    settings.writeString(kSection, key, value);
    settings.save(file_);
}

bool LinkSetup::backupBeforeWrite() const {
    return flag("BackupBeforeWrite", true);
}

bool LinkSetup::verifyAfterWrite() const {
    return flag("VerifyAfterWrite", false);
}

void LinkSetup::setBackupBeforeWrite(bool on) {
    write("BackupBeforeWrite", on ? "1" : "0");
}

void LinkSetup::setVerifyAfterWrite(bool on) {
    write("VerifyAfterWrite", on ? "1" : "0");
}

std::string LinkSetup::chosenPort() const {
    const std::string port = IniFile::loadOrEmpty(file_).readString(kSection, "Port", kDefaultPort);
    return port.empty() ? kDefaultPort : port;
}

void LinkSetup::choosePort(const std::string& port) {
    write("Port", port);
}

std::string LinkSetup::portDevice() const {
    return ports().resolve(chosenPort());
}

PortMap LinkSetup::ports() const {
    return PortMap::fromSettings(IniFile::loadOrEmpty(file_));
}

} // namespace lowband
