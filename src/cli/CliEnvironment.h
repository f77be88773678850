// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/PortMap.h"
#include "settings/AppLocations.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"

#include <iosfwd>
#include <map>
#include <optional>
#include <string>

namespace lowband {

// Where a lowband-cli command finds its settings and texts: the installation's
// AppLocations, the setup.ini they name, the language texts and the port map.
// Problems with these files are warnings on `err` (prefixed with the command's
// name); the command goes on with the defaults. Each file is read once, when
// first needed: a command that never asks does not read it.
class CliEnvironment {
public:
    // The installation of the running program: its folder (from
    // /proc/self/exe) and the environment's config home and data folders.
    CliEnvironment(std::string command, std::ostream& err);
    // The same for given locations.
    CliEnvironment(AppLocations locations, std::string command, std::ostream& err);

    const AppLocations& locations() const { return locations_; }
    // The command's name, "read".
    const std::string& command() const { return command_; }
    // setup.ini as read; empty when it is missing or could not be read.
    const IniFile& settings() const;

    // `requested` (a --language option) when given, else setup.ini's language,
    // else LanguageTexts::kDefaultLanguage.
    std::string languageName(const std::optional<std::string>& requested = std::nullopt) const;
    // The texts of that language; its built-in texts when its file is missing
    // or cannot be read (with a warning). Each language is loaded once, and
    // its texts stay while the environment lives.
    const LanguageTexts& texts(const std::optional<std::string>& requested = std::nullopt) const;

    PortMap ports() const { return PortMap::fromSettings(settings()); }

    // The one line that says a write into the radio did not finish and how to
    // recover it; nothing when no write is unfinished.
    std::optional<std::string> unfinishedWriteNotice() const;

private:
    std::ostream& warn() const;

    AppLocations locations_;
    mutable std::optional<IniFile> settings_;
    mutable std::map<std::string, LanguageTexts, std::less<>> texts_; // by language name
    std::string command_;
    std::ostream& err_;
};

} // namespace lowband
