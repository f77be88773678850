// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliEnvironment.h"

#include "settings/LanguageSetup.h"
#include "files/BackupStore.h"
#include "link/UnfinishedWrite.h"
#include "settings/FilledText.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace lowband {

namespace {

// Finds the installation of the running program and lends a command its settings, language texts
// and unfinished-write notice. The short constructor works out the locations and hands them to the
// long one, which reads no file. settings() and texts() then load on first use and keep the result
// in mutable members, so const callers share one copy and hear of a broken setup.ini once. Without
// a requested language, texts() goes through settings() first.
constexpr const char* kProgramLink = "/proc/self/exe";

std::filesystem::path programFolder(std::ostream& err, const std::string& command) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink(kProgramLink, error);
    if (error) {
        err << "lowband-cli " << command << ": warning: cannot find the program's folder (" << kProgramLink
            << ": " << error.message() << "); looking in the current folder" << std::endl;
        // The non-throwing overload gives an empty path if this fails too, so the constructor
        // still goes on.
        return std::filesystem::current_path(error);
    }
    return program.parent_path();
}

AppLocations programLocations(std::ostream& err, const std::string& command) {
    return AppLocations::forProgramInEnvironment(programFolder(err, command));
}

} // namespace

// `command` is copied, not moved, because programLocations() reads it in the same initializer.
CliEnvironment::CliEnvironment(std::string command, std::ostream& err)
    : CliEnvironment(programLocations(err, command), command, err) {}

CliEnvironment::CliEnvironment(AppLocations locations, std::string command, std::ostream& err)
    : locations_(std::move(locations)), command_(std::move(command)), err_(err) {}

const IniFile& CliEnvironment::settings() const {
    if (!settings_) {
        try {
            settings_ = IniFile::load(locations_.settingsFile);
        } catch (const IniFileError& error) {
            warn() << error.what() << " (going on with the default settings)" << std::endl;
            // Storing default settings marks the file as tried, so later calls neither read it nor
            // warn again.
            settings_.emplace();
        }
    }
    return *settings_;
}

std::string CliEnvironment::languageName(const std::optional<std::string>& requested) const {
    return requested ? *requested : settings().readString("setup", "language", LanguageTexts::kDefaultLanguage);
}

const LanguageTexts& CliEnvironment::texts(const std::optional<std::string>& requested) const {
    std::string name = languageName(requested);
    if (const auto loaded = texts_.find(name); loaded != texts_.end()) {
        return loaded->second;
    }
    LoadedLanguage language = loadLanguage(locations_, name);
    if (language.problem) {
        warn() << englishText(*language.problem) << std::endl;
    }
    // Texts are kept under the requested name even after a problem, so the warning is not
    // repeated. Map nodes do not move, so references given out earlier survive later languages.
    return texts_.emplace(std::move(name), std::move(language.texts)).first->second;
}

std::ostream& CliEnvironment::warn() const {
    return err_ << "lowband-cli " << command_ << ": warning: ";
}

std::optional<std::string> CliEnvironment::unfinishedWriteNotice() const {
    const std::optional<UnfinishedWrite> entry = UnfinishedWriteStore(locations_.unfinishedWriteFile).load();
    if (!entry) {
        return std::nullopt;
    }
    // Loaded only once an entry exists, so the usual case costs no language file.
    const LanguageTexts& language = texts();
    return entry->backup.empty()
               ? fillPlaceholders(language.text("MsgUnfinishedNoBackup"), {entry->port, entry->started})
               : fillPlaceholders(language.text("MsgUnfinishedNotice"),
                          {entry->port, entry->started, entry->backup.string()});
}

} // namespace lowband
