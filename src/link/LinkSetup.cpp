// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSetup.h"

namespace lowband {

LinkSetup::LinkSetup(std::filesystem::path settingsFile) : file_(std::move(settingsFile)) {
    reread();
}

void LinkSetup::reread() {
    settings_.reloadOrEmpty(file_);
}

bool LinkSetup::flag(const char* key, bool fallback) const {
    const std::string value = settings_.readString(kSection, key, fallback ? "1" : "0");
    return value.empty() ? fallback : value != "0";
}

// The file as it is now, so that no change made to it since the last reading is lost.
void LinkSetup::write(const char* key, const std::string& value) {
    IniFile settings = IniFile::load(file_);
    settings.writeString(kSection, key, value);
    settings.save(file_);
    settings_ = std::move(settings);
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
    const std::string port = settings_.readString(kSection, "Port", kDefaultPort);
    return port.empty() ? kDefaultPort : port;
}

void LinkSetup::choosePort(const std::string& port) {
    write("Port", port);
}

std::string LinkSetup::portDevice() const {
    return ports().resolve(chosenPort());
}

PortMap LinkSetup::ports() const {
    return PortMap::fromSettings(settings_);
}

} // namespace lowband
