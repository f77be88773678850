#include "files/PrintContent.h"

#include <array>
#include <string_view>

namespace lowband {

namespace {

// The items of the setting lists, by index: fixed texts, or language keys.
constexpr std::array<std::string_view, 11> kTimeOutItems = {"Off",  "30s",  "60s",  "90s",  "120s", "150s",
                                                            "180s", "210s", "240s", "270s", "300s"};
constexpr std::array<std::string_view, 2> kEnableKeys = {"MEnable", "MDisable"};
constexpr std::array<std::string_view, 4> kMonitorKeys = {"MJT1", "MJT2", "MJT3", "MJT4"};
constexpr std::array<std::string_view, 2> kWideNarrowKeys = {"MWide", "MNarrow"};
constexpr std::array<std::string_view, ChannelTable::kColumns - 1> kHeaderKeys = {"Rx",     "Tx",   "RCtcss",
                                                                                  "TCtcss", "busy", "shift"};

// A list with no item selected shows no text.
template <std::size_t N> std::string_view item(const std::array<std::string_view, N>& items, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? items[static_cast<std::size_t>(index)]
                                                             : std::string_view();
}

template <std::size_t N>
std::string keyedItem(const LanguageTexts& texts, const std::array<std::string_view, N>& keys, int index) {
    const std::string_view key = item(keys, index);
    return key.empty() ? std::string() : texts.text(key);
}

} // namespace

PrintContent PrintContent::fromScreen(const ScreenModel& screen, const LanguageTexts& texts,
                                      std::string printedAt) {
    const FunctionSettings& s = screen.settings;
    PrintContent content;
    content.radioType = "PGM";
    content.band = screen.bandText;
    content.timeOut = {texts.text("TOT"), std::string(item(kTimeOutItems, s.CBTTime))};
    content.beep = {texts.text("Beep"), keyedItem(texts, kEnableKeys, s.CBVolue)};
    content.squelch = {texts.text("Squelch"),
                       s.CBNoise >= 0 && s.CBNoise <= 9 ? std::to_string(s.CBNoise) : ""};
    content.monitor = {texts.text("Moni"), keyedItem(texts, kMonitorKeys, s.CBL)};
    content.batterySave = {texts.text("BatterySave"), keyedItem(texts, kEnableKeys, s.CBPower)};
    content.wideNarrow = {texts.text("WN"), keyedItem(texts, kWideNarrowKeys, s.CBWN)};
    content.table = screen.table;
    content.table.setCell(0, 0, "CH");
    for (int c = 1; c < ChannelTable::kColumns; ++c) {
        content.table.setCell(c, 0, texts.text(kHeaderKeys[static_cast<std::size_t>(c - 1)]));
    }
    content.continuationTitle = texts.text("MPrintView");
    content.printedAt = std::move(printedAt);
    return content;
}

} // namespace lowband
