// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PrintContent.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

// Checks how a ScreenModel and a set of language texts become the strings of a printed channel
// list. The helper fills a LanguageTexts with wordings, PrintContent::fromScreen turns list
// positions, table cells and a date string into content, and the tests compare its fields. Some
// wordings differ from the built-in English, such as "Beep" against "Key beep", so the checks can
// tell which source a text came from.
LanguageTexts englishTexts() {
    LanguageTexts texts;
    const char* const pairs[][2] = {
        {"TOT", "Time-out"},   {"Beep", "Beep"},        {"Squelch", "Squelch"},
        {"Moni", "Monitor"},   {"BatterySave", "Save"}, {"WN", "W/N"},
        {"MEnable", "On"},     {"MDisable", "Off"},     {"MJT1", "Mon 1"},
        {"MJT2", "Mon 2"},     {"MJT3", "Mon 3"},       {"MJT4", "Mon 4"},
        {"MWide", "Wide"},     {"MNarrow", "Narrow"},   {"Rx", "Receive"},
        {"Tx", "Transmit"},    {"RCtcss", "Rx tone"},   {"TCtcss", "Tx tone"},
        {"busy", "Busy lock"}, {"shift", "Shift"},      {"MPrintView", "Channel list (continued)"},
        {"ChannelNumber", "No."},
    };
    for (const auto& [key, value] : pairs) {
        texts.set(key, value);
    }
    return texts;
}

TEST(PrintContentFromScreen, ShowsTheListItemsAndHeadersOfTheWindowsLanguage) {
    ScreenModel screen;
    // Bands count from 0 here while the printed name counts from 1, so index 4 prints as M5.
    screen.selectBand(4);
    // These are list positions, not values: 10 selects 300s, 9 selects squelch 9, 0 the first
    // monitor mode, and each 1 the second item of its list.
    screen.settings = FunctionSettings{10, 1, 9, 0, 1, 1};
    screen.table.setCell(ChannelTable::kRx, 3, "27.12500");
    const PrintContent content = PrintContent::fromScreen(screen, englishTexts(), "2026-12-22 10:30");

    EXPECT_EQ(content.radioType, "PGM");
    EXPECT_EQ(content.band, "M5:25-31 MHz");
    EXPECT_EQ(content.timeOut, (PrintedSetting{"Time-out", "300s"}));
    EXPECT_EQ(content.beep, (PrintedSetting{"Beep", "Off"}));
    EXPECT_EQ(content.squelch, (PrintedSetting{"Squelch", "9"}));
    EXPECT_EQ(content.monitor, (PrintedSetting{"Monitor", "Mon 1"}));
    EXPECT_EQ(content.batterySave, (PrintedSetting{"Save", "Off"}));
    EXPECT_EQ(content.wideNarrow, (PrintedSetting{"W/N", "Narrow"}));
    const char* const header[] = {"No.", "Receive", "Transmit", "Rx tone", "Tx tone", "Busy lock", "Shift"};
    for (int c = 0; c < ChannelTable::kColumns; ++c) {
        EXPECT_EQ(content.table.cell(c, 0), header[c]);
    }
    // Row 0 holds the column headers, so a channel's number is also its row.
    EXPECT_EQ(content.table.cell(0, 16), "16");
    EXPECT_EQ(content.table.cell(ChannelTable::kRx, 3), "27.12500");
    EXPECT_EQ(content.continuationTitle, "Channel list (continued)");
    EXPECT_EQ(content.printedAt, "2026-12-22 10:30");
}

TEST(PrintContentFromScreen, DefaultSettingsWithoutALanguageFileShowTheBuiltInEnglish) {
    const PrintContent content = PrintContent::fromScreen(ScreenModel{}, LanguageTexts{}, "");
    EXPECT_EQ(content.timeOut, (PrintedSetting{"Time-out", "180s"}));
    EXPECT_EQ(content.beep, (PrintedSetting{"Key beep", "On"}));
    EXPECT_EQ(content.squelch, (PrintedSetting{"Squelch", "4"}));
    EXPECT_EQ(content.monitor, (PrintedSetting{"Monitor", "Monitor 4"}));
    EXPECT_EQ(content.wideNarrow, (PrintedSetting{"Bandwidth", "Wide"}));
}

TEST(PrintContentFromScreen, AListWithNoItemSelectedPrintsNoValue) {
    ScreenModel screen;
    // Each position lies just outside its list, either -1 or one past the last item: squelch ends
    // at 9, so 10 selects nothing, and the four monitor modes end at position 3.
    screen.settings = FunctionSettings{-1, 2, 10, 4, -1, 2};
    const PrintContent content = PrintContent::fromScreen(screen, LanguageTexts{}, "");
    for (const PrintedSetting* s : {&content.timeOut, &content.beep, &content.squelch, &content.monitor,
                                    &content.batterySave, &content.wideNarrow}) {
        EXPECT_EQ(s->value, "") << s->label;
    }
}

} // namespace
} // namespace lowband
