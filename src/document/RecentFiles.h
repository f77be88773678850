// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lowband {

class IniFile;

// The files opened or saved last, newest first, at most eight, kept in
// setup.ini's section "recent" as File1..File8.
class RecentFiles {
public:
    static constexpr std::size_t kLimit = 8;
    static constexpr std::string_view kSection = "recent";

    static RecentFiles load(const IniFile& settings);
    // Writes all eight keys (the unused ones empty), nothing else of the file.
    void store(IniFile& settings) const;

    // `file` goes to the top; an older entry of it goes, and so does the ninth.
    // A name that cannot be one line of setup.ini is not kept.
    void add(const std::string& file);
    void remove(const std::string& file);

    const std::vector<std::string>& files() const { return files_; }

private:
    std::vector<std::string> files_;
};

} // namespace lowband
