// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/FunctionSettingLists.h"

#include <algorithm>
#include <array>

namespace lowband {
namespace {

// Holds the function-setting lists in one table and finds them by control name. Each entry points
// to its FunctionSettings field, so callers can read or set a selection without a case for each
// setting. An item's position is its index: "90s" is timeOut 3.
constexpr std::array<std::string_view, 11> kTimeOut = {"Off",  "30s",  "60s",  "90s",  "120s", "150s",
                                                       "180s", "210s", "240s", "270s", "300s"};
constexpr std::array<std::string_view, 2> kEnableDisable = {"MEnable", "MDisable"};
constexpr std::array<std::string_view, 10> kSquelch = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 4> kMonitor = {"MJT1", "MJT2", "MJT3", "MJT4"};
constexpr std::array<std::string_view, 2> kWideNarrow = {"MWide", "MNarrow"};

// buildImage stores the squelch, monitor and timeOut indexes as bytes, so reordering those items
// would change what existing images mean.
const std::array<FunctionSettingList, 6> kLists = {{
    {"timeOut", "TOT", kTimeOut, false, &FunctionSettings::timeOut},
    {"beep", "Beep", kEnableDisable, true, &FunctionSettings::beep},
    {"squelch", "Squelch", kSquelch, false, &FunctionSettings::squelch},
    {"monitor", "Moni", kMonitor, true, &FunctionSettings::monitor},
    {"batterySave", "BatterySave", kEnableDisable, true, &FunctionSettings::batterySave},
    {"bandwidth", "WN", kWideNarrow, true, &FunctionSettings::bandwidth},
}};

} // namespace

std::span<const FunctionSettingList> functionSettingLists() {
    return kLists;
}

const FunctionSettingList* findFunctionSettingList(std::string_view name) {
    const auto found = std::find_if(kLists.begin(), kLists.end(),
                                    [&](const FunctionSettingList& list) { return list.name == name; });
    // The table has static lifetime, so the pointer stays valid for the whole run.
    return found == kLists.end() ? nullptr : &*found;
}

} // namespace lowband
