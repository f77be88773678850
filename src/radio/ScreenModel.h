// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

namespace lowband {

// The six function-setting lists of the main window, by item index.
struct FunctionSettings {
    int timeOut = 6;     // time-out timer: "Off", "30s" .. "300s"
    int beep = 0;        // beep: enable, disable
    int squelch = 4;     // squelch "0".."9"
    int monitor = 3;     // monitor: four items
    int batterySave = 0; // battery save: enable, disable
    int bandwidth = 0;   // wide, narrow

    bool operator==(const FunctionSettings&) const = default;
};

// The channel table as texts: 17 rows by 7 columns, row 0 the header and
// column 0 the channel numbers "01".."16". Column 1 receive, 2 transmit,
// 3 receive tone, 4 transmit tone, 5 busy, 6 shift.
class ChannelTable {
public:
    static constexpr int kRows = 17;
    static constexpr int kColumns = 7;
    static constexpr int kRx = 1, kTx = 2, kRxTone = 3, kTxTone = 4, kBusy = 5, kShift = 6;

    ChannelTable();

    const std::string& cell(int column, int row) const;
    void setCell(int column, int row, std::string text);

    // Empties columns 1..6 of rows 1..16.
    void clearChannels();
    bool operator==(const ChannelTable&) const = default;

private:
    std::array<std::array<std::string, kColumns>, kRows> cells_;
};

// What the main window shows of the image: the table, the settings and the band
// choice. The window binds its widgets to this; the core reads and writes it.
struct ScreenModel {
    static constexpr int kNoBand = -1;

    ChannelTable table;
    FunctionSettings settings;
    int bandIndex = 0; // item index of the band list, 0..5
    std::string bandText = "M1:35-38.9875 MHz";
    // SavedBandIndex: the band the table and the image belong to. A refused
    // band change selects it again; showImage and a confirmed change set it.
    int savedBandIndex = 0;

    // Selects band item 0..5: its index and its item text.
    void selectBand(int index);

    bool operator==(const ScreenModel&) const = default;
};

} // namespace lowband
