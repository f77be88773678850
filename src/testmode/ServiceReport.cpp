// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/ServiceReport.h"

#include "settings/FilledText.h"
#include "testmode/AlignmentExchanges.h"

namespace lowband {

namespace {

std::string itemName(int item, const LanguageTexts& texts) {
    return texts.text(adjustItemOf(item).textKey);
}

// The separator goes in front of a part only once there is some text, so the result neither starts
// nor ends with one: "a" and "b" with "; " give "a; b".
std::string joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : between) + part;
    }
    return out;
}

} // namespace

// Only a rise needs a sign added, since std::to_string writes the minus itself: 5 gives "+5", -5
// gives "-5" and 0 stays "0".
std::string changeText(int change) {
    return change > 0 ? "+" + std::to_string(change) : std::to_string(change);
}

// Collects all wording in the chosen language once. printed and text then work from the stored
// fields alone and need no language texts.
ServiceReport ServiceReport::of(const ServiceSession& session, const LanguageTexts& texts) {
    ServiceReport report;
    report.title = texts.text("ServiceReportTitle");
    const std::string date = localTimeText(session.started) +
                             (session.ended ? " - " + localTimeText(*session.ended) : std::string());
    report.facts.push_back(fillPlaceholders(texts.text("ServiceDate"), {date}));
    report.facts.push_back(
        fillPlaceholders(texts.text("ServiceRadio"), {session.fingerprint, session.finalFingerprint()}));
    report.facts.push_back(fillPlaceholders(texts.text("ServicePort"), {session.port}));
    // A session without an end has only its start in the date line, and this extra line tells the
    // reader why.
    if (!session.ended) {
        report.facts.push_back(texts.text("ServiceCutShort"));
    }
    report.columnTitles = {texts.text("ServiceAdjustment"), texts.text("ServiceBefore"),
                           texts.text("ServiceAfter"), texts.text("ServiceChange")};
    // Each adjustment gets a row, changed or not, in item order. The values are those the dialog
    // shows, not the radio's bytes.
    for (int item = 0; item < kAdjustItemCount; ++item) {
        report.rows.push_back({itemName(item, texts), shownAlignment(session.entryAlignment, item),
                               shownAlignment(session.finalAlignment, item)});
    }
    report.channelsTitle = texts.text("ServiceChannels");
    for (const ServiceTestChannel& used : session.testChannels) {
        // The tone list's label without its accelerator mark.
        report.channels.push_back(used.channel + "  " + windowTitleText(texts.text("CTCSS")) + " " +
                                  used.tone);
    }
    report.noteTitle = texts.text("ServiceNote");
    report.note = session.note;
    return report;
}

// Lays the report out as lines, a table and more lines. text builds on this result, so a change to
// the layout here appears in both.
PrintedReport ServiceReport::printed() const {
    // The column titles become the first row of the table, which is why the loop below only
    // appends the value rows.
    PrintedReport out{title, facts, {columnTitles}, {}};
    for (const ServiceReportRow& row : rows) {
        out.table.push_back(
            {row.name, std::to_string(row.before), std::to_string(row.after), changeText(row.change())});
    }
    out.linesAfter.push_back(channelsTitle);
    for (const std::string& channel : channels) {
        out.linesAfter.push_back("  " + channel);
    }
    out.linesAfter.push_back(noteTitle);
    // A note of several lines prints as several lines.
    std::size_t start = 0;
    // The comparison is <= so that an empty note still gives one line. For "ab\ncd", of size 5,
    // the first pass takes "ab" and sets start to 3; the second finds no line break, min turns
    // npos into 5, "cd" is taken and start becomes 6, which ends the loop. Without min, npos + 1
    // would wrap to 0 and the loop would start over.
    while (start <= note.size()) {
        const std::size_t end = std::min(note.find('\n', start), note.size());
        out.linesAfter.push_back("  " + note.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Puts a tab between the cells of a row and an empty line before and after the table. Each line,
// the last included, ends with a line break.
std::string ServiceReport::text() const {
    const PrintedReport page = printed();
    std::string out = page.title + "\n";
    for (const std::string& line : page.linesBefore) {
        out += line + "\n";
    }
    out += "\n";
    for (const auto& row : page.table) {
        out += joined(row, "\t") + "\n";
    }
    out += "\n";
    for (const std::string& line : page.linesAfter) {
        out += line + "\n";
    }
    return out;
}

// Gives one line for a session, with each changed adjustment as its name, the value at entry and
// the final value, such as "100 -> 110", or a fixed text when nothing changed.
std::string changesText(const ServiceSession& session, const LanguageTexts& texts) {
    std::vector<std::string> parts;
    for (const int item : session.changedItems()) {
        parts.push_back(itemName(item, texts) + " " +
                        std::to_string(shownAlignment(session.entryAlignment, item)) + " -> " +
                        std::to_string(shownAlignment(session.finalAlignment, item)));
    }
    return parts.empty() ? texts.text("ServiceNoChange") : joined(parts, "; ");
}

// Sets the values at the end of the earlier session against the ones given in `now`, so it reveals
// changes made between the two. Without an earlier session there is no line at all, which differs
// from the text for equal values.
std::optional<std::string> comparisonLine(const std::optional<ServiceSession>& previous,
                                          const AlignmentValues& now, const LanguageTexts& texts) {
    if (!previous) {
        return std::nullopt;
    }
    std::vector<std::string> differing;
    // Goes by adjustment, so a difference in an alignment byte that no adjustment shows is not
    // mentioned.
    for (int item = 0; item < kAdjustItemCount; ++item) {
        const int then = shownAlignment(previous->finalAlignment, item);
        const int current = shownAlignment(now, item);
        if (then != current) {
            differing.push_back(itemName(item, texts) + " " + std::to_string(then) + " -> " +
                                std::to_string(current));
        }
    }
    // An earlier session that was cut short has no end time, so its start is used as the date.
    const std::string date = localTimeText(previous->ended.value_or(previous->started));
    return differing.empty()
               ? fillPlaceholders(texts.text("ServiceLastSame"), {date})
               : fillPlaceholders(texts.text("ServiceLastDiffers"), {date, joined(differing, "; ")});
}

} // namespace lowband
