// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileDialogs.h"

#include <optional>
#include <string>

namespace lowband {

// File dialogs that return the path a test chose (nothing: Cancel).
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<std::string> path;
    int openCalls = 0;
    int saveCalls = 0;
    FileDialogRequest lastRequest;

    std::optional<std::string> openFileName(const FileDialogRequest& request) override {
        ++openCalls;
        lastRequest = request;
        return path;
    }
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override {
        ++saveCalls;
        lastRequest = request;
        return path;
    }
};

} // namespace lowband
