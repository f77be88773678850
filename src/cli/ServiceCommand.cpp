// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ServiceCommand.h"

#include "cli/CliCommandLine.h"
#include "cli/CliEnvironment.h"
#include "cli/PrintCommand.h"
#include "files/PrintJob.h"
#include "settings/PrintableText.h"
#include "testmode/ServiceRecordJson.h"
#include "testmode/ServiceRecordStore.h"
#include "testmode/ServiceReport.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace lowband {

namespace {

// Lists, shows or prints service records. serviceCommand checks that action, session and --pdf fit
// together before it opens the store. Listing goes through listSessions, which uses ofRadio as its
// filter; show and print look up one session and build one report from it, and print draws that
// through printIntoPdf. A problem met while listing is a warning, whereas a session that is not
// found ends the command.
bool ofRadio(const ServiceRadio& radio, const std::string& fingerprint) {
    // A session counts under its own fingerprint and under its final one, so a radio is found by
    // either when the two differ.
    return std::any_of(radio.sessions.begin(), radio.sessions.end(), [&](const ServiceSession& session) {
        return session.fingerprint == fingerprint || session.finalFingerprint() == fingerprint;
    });
}

// Succeeds even when records had problems or when no radio matches --radio; in the latter case
// nothing is listed.
int listSessions(const ServiceRecordStore& store, const CliCommandLine& line, const LanguageTexts& texts,
                 std::ostream& out, std::ostream& err) {
    std::vector<ServiceRecordProblem> problems;
    const std::vector<ServiceRadio> radios = serviceRadios(store.list(&problems));
    for (const ServiceRecordProblem& problem : problems) {
        // Control bytes are escaped so that the text cannot act on the terminal.
        err << "lowband-cli service: warning: " << escapeControlBytes(problem.cause) << "\n";
    }
    const std::optional<std::string> wanted = line.value("radio");
    for (const ServiceRadio& radio : radios) {
        // The filter works on whole radios: one matching session brings out all sessions of that
        // radio.
        if (wanted && !ofRadio(radio, *wanted)) {
            continue;
        }
        out << radio.fingerprint << "\n";
        for (const ServiceSession& session : radio.sessions) {
            out << "  " << session.id << "  " << localTimeText(session.started) << "  "
                << escapeControlBytes(session.port) << "  " << changesText(session, texts) << "\n";
        }
    }
    return kExitSuccess;
}

int serviceCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string& action = line.operands()[0];
    const bool needsSession = action == "show" || action == "print";
    if (action != "list" && !needsSession) {
        return cliUsageError(kServiceCommand, "ACTION is list, show or print, not \"" + action + "\".", err);
    }
    // The two sides must agree: "show" alone gives true against false and lacks its session, "list
    // X" gives false against true and has one too many.
    if (needsSession != (line.operands().size() == 2)) {
        return cliUsageError(kServiceCommand, needsSession ? "SESSION is missing." : "list takes no SESSION.",
                             err);
    }
    // The same comparison in both directions: list with --pdf and print without it are refused.
    // The unchecked use of the --pdf value further down depends on this.
    if ((action == "print") != line.isSet("pdf")) {
        return cliUsageError(kServiceCommand, "--pdf OUT.pdf goes with print, and print needs it.", err);
    }
    const CliEnvironment environment("service", err);
    const LanguageTexts& texts = environment.texts(line.value("language"));
    const std::filesystem::path records =
        ServiceRecordStore::folderBeside(environment.locations().backupsFolder);
    // An empty path means that no folder could be determined, so the store is not created.
    if (records.empty()) {
        err << "lowband-cli service: there is no data folder to keep records in (HOME and XDG_DATA_HOME are "
               "unset)\n";
        return kExitFailure;
    }
    const ServiceRecordStore store(records);
    if (action == "list") {
        return listSessions(store, line, texts, out, err);
    }
    std::string problem;
    const std::optional<ServiceSession> session = store.find(line.operands()[1], problem);
    if (!session) {
        err << "lowband-cli service: " << escapeControlBytes(problem) << "\n";
        return kExitFailure;
    }
    const ServiceReport report = ServiceReport::of(*session, texts);
    if (action == "show") {
        // The JSON is made from the session itself, the plain text from the report.
        out << (line.isSet("json") ? serviceRecordJson(*session) : report.text());
        return kExitSuccess;
    }
    // Only print gets this far. The callback ignores the date and time it is offered, and the
    // resolution is fixed, as this command has no --dpi.
    return printIntoPdf(
        *line.value("pdf"), kPdfDotsPerInch, "service", environment.locations().programDir, err,
        [&report](PrintCanvas& canvas, const std::string&) { return printReport(canvas, report.printed()); });
}

constexpr CliOption kServiceOptions[] = {
    {"radio", "", "FINGERPRINT", "list: only the sessions of this radio (7F3A-91C2)"},
    {"json", "", "", "show: the record as its JSON document"},
    {"pdf", "", "OUT.pdf", "print: the PDF to write"},
    {"language", "", "NAME", "the language file of the names (default: setup.ini's language, else english)"},
};

} // namespace

const CliCommand kServiceCommand{
    "service",
    "ACTION [SESSION]",
    "list the service records of test mode, show or print one",
    kServiceOptions,
    serviceCommand,
    "ACTION is list (the sessions newest first, by radio, with the adjustments they changed), show SESSION "
    "(the report, or --json) or print SESSION --pdf OUT.pdf. SESSION is a session's id as list shows it. "
    "Records are kept in \"service\" beside the backups folder."};

} // namespace lowband
