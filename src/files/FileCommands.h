// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileDialogs.h"
#include "files/PrintCanvas.h"
#include "radio/ChannelScreen.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <functional>
#include <optional>
#include <string>

namespace lowband {

// The File menu's Save, Open and Print commands on the channel screen. Message
// boxes are titled with the window's caption; a failure of the operating system (a file that cannot
// be created, opened or written) gets the application's error box with the
// system's text and the file name.
class FileCommands {
public:
    // printTime gives the date and time a printout shows, formatted.
    FileCommands(ChannelScreen& screen, const LanguageTexts& texts, Prompts& prompts, FileDialogs& dialogs,
                 PrintCanvas& printer, std::function<std::string()> printTime);

    // Stores the image built from the screen in a channel data file: `file`,
    // or the one the save dialog chooses when none is given. Returns the file
    // written; nothing when the table was empty, the dialog cancelled or the
    // save failed (after the box that says why).
    std::optional<std::string> save(const std::optional<std::string>& file = std::nullopt);
    // Lets the user choose a channel data file, fills the image from it
    // and shows it. Returns the file opened.
    std::optional<std::string> open();
    // Fills the image from `path` and shows it, without asking; false after the
    // box that says why the file could not be taken.
    bool openPath(const std::string& path);
    // Prints the channel list on the printer, in the texts the window shows.
    void print();

    // The one filter both dialogs offer, and the extension a typed name gets.
    static const FileDialogRequest& dialogRequest();
    // `path` with ".dat" appended when its file name has no extension.
    static std::string withDefaultSuffix(const std::string& path);

private:
    PromptAnswer ask(PromptKind kind, const char* key, std::string detail = {});
    void systemError(const std::string& message);

    ChannelScreen& screen_;
    const LanguageTexts& texts_;
    Prompts& prompts_;
    FileDialogs& dialogs_;
    PrintCanvas& printer_;
    std::function<std::string()> printTime_;
};

} // namespace lowband
