// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/ReportLayout.h"
#include "settings/LanguageTexts.h"
#include "testmode/ServiceSession.h"

#include <optional>
#include <string>
#include <vector>

namespace lowband {

// One adjustment in a report: its name in the language in force and its
// shown values at the entry and at the end.
struct ServiceReportRow {
    std::string name;
    int before = 0;
    int after = 0;

    int change() const { return after - before; }
    bool operator==(const ServiceReportRow&) const = default;
};

// What a session's report shows, in the language of the texts.
struct ServiceReport {
    std::string title;
    std::vector<std::string> facts; // date, radio, port, a cut-short session
    std::vector<std::string> columnTitles;
    std::vector<ServiceReportRow> rows; // the nine adjustments, in the dialog's order
    std::string channelsTitle;
    std::vector<std::string> channels; // the test channels used, with their tones
    std::string noteTitle;
    std::string note;

    static ServiceReport of(const ServiceSession& session, const LanguageTexts& texts);

    // The same for the printer.
    PrintedReport printed() const;
    // The same as lines of text, for a terminal.
    std::string text() const;
};

// "+3", "-2", "0".
std::string changeText(int change);

// The adjustments that changed, by name, "RF power 120 -> 123; ...", or the
// texts' "none".
std::string changesText(const ServiceSession& session, const LanguageTexts& texts);

// What the test dialog says at the entry of a radio with an earlier record
// here: when it was, and which values now differ from that record's final
// ones. Nothing for a radio without one.
std::optional<std::string> comparisonLine(const std::optional<ServiceSession>& previous,
                                          const AlignmentValues& now, const LanguageTexts& texts);

} // namespace lowband
