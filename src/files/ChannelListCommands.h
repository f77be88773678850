// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileDialogs.h"
#include "radio/ChannelScreen.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <string>

namespace lowband {

// The File menu's Export CSV and Import CSV on the channel screen, in CHIRP's
// CSV layout. Both go through the screen as Save and Open do: the table is
// committed and built first, and an import replaces the image and shows it.
class ChannelListCommands {
public:
    ChannelListCommands(ChannelScreen& screen, const LanguageTexts& texts, Prompts& prompts,
                        FileDialogs& dialogs);

    // Writes the programmed channels; lists the ones with no CSV form.
    void exportCsv();
    // Replaces the channels by a CSV's rows, typed in with the table's rules in
    // the band in force; the rest of the image stays. Lists the rows it skipped.
    void importCsv();

    static const FileDialogRequest& csvDialogRequest();

private:
    void tell(PromptKind kind, const char* key, std::string detail);
    void systemError(const std::string& message);

    ChannelScreen& screen_;
    const LanguageTexts& texts_;
    Prompts& prompts_;
    FileDialogs& dialogs_;
};

} // namespace lowband
