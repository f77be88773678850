// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/ScreenModel.h"
#include "settings/LanguageTexts.h"

#include <string>

namespace lowband {

// A function setting on the printout: its label and the list's displayed text.
struct PrintedSetting {
    std::string label;
    std::string value;

    bool operator==(const PrintedSetting&) const = default;
};

// Everything the channel list printout shows, as the window displays it.
struct PrintContent {
    std::string radioType; // the model list's text, "PGM"
    std::string band;      // the band list's text
    PrintedSetting timeOut;
    PrintedSetting beep;
    PrintedSetting squelch;
    PrintedSetting monitor;
    PrintedSetting batterySave;
    PrintedSetting wideNarrow;
    ChannelTable table;            // every cell, header row and channel numbers included
    std::string continuationTitle; // headline of the pages after the first
    std::string printedAt;         // date and time the job started, already formatted

    bool operator==(const PrintContent&) const = default;

    // The texts a window showing `screen` in the language of `texts` displays:
    // the list items of the settings, the header row of the table.
    static PrintContent fromScreen(const ScreenModel& screen, const LanguageTexts& texts,
                                   std::string printedAt);
};

} // namespace lowband
