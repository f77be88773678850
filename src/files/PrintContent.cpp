// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PrintContent.h"

#include "radio/FunctionSettingLists.h"

#include <array>
#include <string_view>

namespace lowband {

namespace {

// Collects what a printout shows from the screen state and the language texts. These keys stand in
// column order, since fromScreen uses the column number as the index when it writes the headings
// into row 0.
constexpr std::array<std::string_view, ChannelTable::kColumns> kHeaderKeys = {
    "ChannelNumber", "Rx", "Tx", "RCtcss", "TCtcss", "busy", "shift"};

// The text a setting list shows for the screen's index; none when no item is
// selected.
PrintedSetting setting(const LanguageTexts& texts, std::string_view listName,
                       const FunctionSettings& settings) {
    // The lookup result is dereferenced unchecked, so listName must be the name of an existing
    // list.
    const FunctionSettingList& list = *findFunctionSettingList(listName);
    // Items that are text keys are translated and others are printed as they stand; an empty item
    // is never looked up.
    const std::string_view item = list.selectedItem(settings);
    // The label as the window shows it, without its shortcut letter's mark.
    return {windowTitleText(texts.text(list.labelKey)),
            list.itemsAreTextKeys && !item.empty() ? texts.text(item) : std::string(item)};
}

} // namespace

PrintContent PrintContent::fromScreen(const ScreenModel& screen, const LanguageTexts& texts,
                                      std::string printedAt) {
    const FunctionSettings& s = screen.settings;
    PrintContent content;
    content.radioType = "PGM";
    content.band = screen.bandText;
    content.timeOut = setting(texts, "timeOut", s);
    content.beep = setting(texts, "beep", s);
    content.squelch = setting(texts, "squelch", s);
    content.monitor = setting(texts, "monitor", s);
    content.batterySave = setting(texts, "batterySave", s);
    content.wideNarrow = setting(texts, "bandwidth", s);
    content.table = screen.table;
    for (int c = 0; c < ChannelTable::kColumns; ++c) {
        // Must follow the table assignment, which would otherwise overwrite the headings.
        content.table.setCell(c, 0, texts.text(kHeaderKeys[static_cast<std::size_t>(c)]));
    }
    content.continuationTitle = texts.text("MPrintView");
    content.printedAt = std::move(printedAt);
    return content;
}

} // namespace lowband
