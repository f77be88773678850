// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/DoctorText.h"

namespace lowband {

// Turns the connection doctor's report into text in the language of the texts it is given.
// checksText builds the block for one list of checks, with the verdict word from verdictText and
// the joined sentences from findingsText, while radioSummaryText reduces the whole report to the
// ports whose radio answered.
std::string verdictText(const LanguageTexts& texts, Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        return texts.text("DoctorOk");
    case Verdict::Problem:
        return texts.text("DoctorProblem");
    case Verdict::CannotTell:
        break;
    }
    return texts.text("DoctorCannotTell");
}

std::string findingsText(const LanguageTexts& texts, const CheckResult& check) {
    std::string text;
    for (const TextMessage& finding : check.findings) {
        text += (text.empty() ? "" : " ") + texts.text(finding);
    }
    return text;
}

std::string checksText(const LanguageTexts& texts, const std::string& heading,
                       const std::vector<CheckResult>& checks) {
    std::string text = heading + "\n";
    for (const CheckResult& check : checks) {
        const std::string verdict = "[" + verdictText(texts, check.verdict) + "] ";
        // The check's name goes in as a message of its own, to be looked up too; the findings are
        // finished text, so two findings "A." and "B." arrive as "A. B.".
        text += "  " + verdict +
                texts.text(TextMessage::of("DoctorCheckRow", TextMessage::of(check.nameKey),
                                           findingsText(texts, check))) +
                "\n";
        if (!check.fix.empty()) {
            text += "    " + texts.text(TextMessage::of("DoctorFixLabel", check.fix)) + "\n";
        }
    }
    return text;
}

std::string radioSummaryText(const LanguageTexts& texts, const DoctorReport& report) {
    // A report without ports gets its own text, distinct from ports that were checked without
    // finding a radio.
    if (report.ports.empty()) {
        return texts.text("DoctorNoPorts");
    }
    std::string text;
    for (const PortReport& port : report.ports) {
        if (port.radioAnswers) {
            text += (text.empty() ? "" : "\n") + texts.text(TextMessage::of("DoctorRadioOn", port.device));
        }
    }
    return text.empty() ? texts.text("DoctorNoRadio") : text;
}

} // namespace lowband
