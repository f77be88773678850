// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/ScreenModel.h"

#include <span>
#include <string_view>

namespace lowband {

// One of the six function-setting lists: its name, the language text key of
// its label, its items and the FunctionSettings field holding the selected
// index. Items of the beep, monitor, battery-save and bandwidth lists are
// language text keys.
struct FunctionSettingList {
    std::string_view name;     // "timeOut"
    std::string_view labelKey; // "TOT"
    std::span<const std::string_view> items;
    bool itemsAreTextKeys;
    int FunctionSettings::*index;

    int itemCount() const { return static_cast<int>(items.size()); }
    // The item the settings select; empty when the index is outside the list.
    std::string_view selectedItem(const FunctionSettings& settings) const {
        const int i = settings.*index;
        return i >= 0 && i < itemCount() ? items[static_cast<std::size_t>(i)] : std::string_view();
    }
};

// Time-out, beep, squelch, monitor, battery save, bandwidth: the window's order.
std::span<const FunctionSettingList> functionSettingLists();

// The list of a control name, or nullptr.
const FunctionSettingList* findFunctionSettingList(std::string_view name);

} // namespace lowband
