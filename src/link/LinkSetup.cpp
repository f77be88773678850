// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSetup.h"

namespace lowband {

// Answers questions about the link from one shared settings file object and sends changes back
// through it. The getters use the reading that object holds at the moment, and reread() replaces
// it. Only a reference is kept, so the SettingsFile must outlive this object.
LinkSetup::LinkSetup(SettingsFile& settings) : settings_(settings) {}

void LinkSetup::reread() {
    settings_.reread();
}

// An empty value counts as a missing key and takes the fallback. Otherwise only the exact text "0"
// means off, so "00" or "no" reads as on.
bool LinkSetup::flag(const char* key, bool fallback) const {
    const std::string value = settings_.ini().readString(kSection, key, fallback ? "1" : "0");
    return value.empty() ? fallback : value != "0";
}

void LinkSetup::write(const char* key, const std::string& value) {
    settings_.change([&](IniFile& settings) { settings.writeString(kSection, key, value); });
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

namespace {
// `Port=` with nothing after it gives COM1, as a missing key does.
std::string chosenPortOf(const IniFile& settings) {
    const std::string port = settings.readString(LinkSetup::kSection, "Port", LinkSetup::kDefaultPort);
    return port.empty() ? LinkSetup::kDefaultPort : port;
}
} // namespace

std::string LinkSetup::chosenPort() const {
    return chosenPortOf(settings_.ini());
}

void LinkSetup::choosePort(const std::string& port) {
    write("Port", port);
}

std::string LinkSetup::portDevice() const {
    return portDevice(settings_.ini());
}

std::string LinkSetup::portDevice(const IniFile& settings) {
    return PortMap::fromSettings(settings).resolve(chosenPortOf(settings));
}

PortMap LinkSetup::ports() const {
    return PortMap::fromSettings(settings_.ini());
}

} // namespace lowband
