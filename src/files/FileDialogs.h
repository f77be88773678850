// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace lowband {

// What a file dialog offers: one filter and the extension a typed name gets
// when it has none.
struct FileDialogRequest {
    std::string filterLabel;   // "hex"
    std::string filterPattern; // "*.dat"
    std::string defaultSuffix; // "dat", without the dot
    std::string title = {};    // empty: the system's title
    std::string folder = {};   // where it starts; empty: the folder chosen last
};

// The open and save dialogs. The program shows the system's dialogs; tests
// answer with a path. Both return the chosen path, or nothing on cancel. The
// save dialog asks before it lets the user choose an existing file.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<std::string> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFileName(const FileDialogRequest& request) = 0;
};

} // namespace lowband
