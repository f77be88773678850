// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FleetCommand.h"

#include "cli/CliCommandLine.h"
#include "cli/CliEnvironment.h"
#include "cli/WrittenImage.h"
#include "files/ChannelDataFile.h"
#include "files/Sha256.h"
#include "fleet/FleetRadio.h"
#include "fleet/FleetSession.h"
#include "link/posix/InterruptWatch.h"
#include "link/posix/PosixSerialControl.h"
#include "link/posix/TerminalSession.h"
#include "settings/FileError.h"
#include "settings/SafeFileReader.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <ostream>

namespace lowband {

namespace {

// One round: a radio on every port at once, each told on err as it ends.
class FleetRound : public FleetRadioListener {
public:
    // Keeps references only, so the session, the terminal and the stream must outlive the round;
    // fleetCommand creates them before it.
    FleetRound(FleetSession& session, TerminalSession& terminal, std::ostream& err)
        : session_(session), terminal_(terminal), err_(err) {}

    // Runs to the end of every radio; false when Ctrl-C (or SIGTERM, SIGHUP) stopped it.
    bool run(const std::vector<std::string>& ports) {
        // Both are cleared here because fleetCommand runs the same object once per round.
        running_ = 0;
        stoppedBy_ = 0;
        // Locals are destroyed in reverse order: first the interrupt watch, then the radios it
        // cancels, then the serial controls those radios were built on. The unique_ptrs keep each
        // object at a fixed address while the vectors grow.
        std::vector<std::unique_ptr<PosixSerialControl>> lines;
        std::vector<std::unique_ptr<FleetRadio>> radios;
        for (std::size_t i = 0; i < ports.size(); ++i) {
            // Serial control i and radio i belong to ports[i]. All of them are built before any is
            // started, so a signal finds the complete list to cancel.
            lines.push_back(std::make_unique<PosixSerialControl>(terminal_.loop()));
            radios.push_back(
                std::make_unique<FleetRadio>(session_, terminal_.scheduler(), *lines.back(), *this));
        }
        // The handler records the signal and cancels the radios but does not quit the loop itself.
        // That stays with radioDone, which quits when the last radio has reported, so the roster
        // can be saved after the radios have ended.
        const InterruptWatch interrupt(terminal_.loop(), [&](int signal) {
            stoppedBy_ = signal;
            for (const std::unique_ptr<FleetRadio>& radio : radios) {
                radio->cancel();
            }
        });
        for (std::size_t i = 0; i < ports.size(); ++i) {
            // Counted before start(), because a radio that ends inside start() already calls
            // radioDone, which counts down. With two ports and the first ending at once, running_
            // goes 1, 0, 1 and the loop below still runs for the second.
            ++running_;
            SerialOpenError error;
            radios[i]->start(ports[i], terminal_.device(ports[i]), error);
        }
        // With no radio left running, nothing would call quit() any more, so the loop must not be
        // entered.
        if (running_ > 0) {
            terminal_.loop().run();
        }
        // A radio that failed does not make this false; fleetCommand asks session.allSucceeded()
        // about that at the end.
        return stoppedBy_ == 0;
    }
    // The signal that stopped the last round; 0 when none did.
    int stoppedBy() const { return stoppedBy_; }

private:
    // Gives the same answer for every argument, without asking on the terminal.
    bool writeAgain(const std::string&) override { return false; }

    // Must come exactly once for each started radio, or the countdown no longer matches. A row
    // with an empty fingerprint is shown with "-" in its place.
    void radioDone(const RosterRow& row) override {
        err_ << session_.texts().text(TextMessage::of("FleetRadioDone", row.port,
                                                      row.fingerprint.empty() ? "-" : row.fingerprint,
                                                      describeResult(row, session_.texts())))
             << std::endl;
        // The last radio to end makes run() return; with three radios the count goes 2, 1, 0.
        if (--running_ == 0) {
            terminal_.loop().quit();
        }
    }

    FleetSession& session_;
    TerminalSession& terminal_;
    std::ostream& err_;
    // Radios started and not yet reported by radioDone.
    int running_ = 0;
    int stoppedBy_ = 0;
};

// Walks every given option instead of asking for one value, because --port may be repeated. The
// ports keep the order of the command line, and a repeated one is kept.
std::vector<std::string> givenPorts(const CliCommandLine& line) {
    std::vector<std::string> ports;
    for (const CliCommandLine::GivenOption& option : line.given()) {
        if (option.name == kPortOption.longName) {
            ports.push_back(option.value);
        }
    }
    return ports;
}

// The roster as it stands, after every round, so that an interrupted session keeps its rows.
bool keepRoster(const std::filesystem::path& file, const FleetSession& session, std::ostream& err) {
    // The error code is deliberately not looked at: a folder that is still missing is left for the
    // save below to run into.
    std::error_code ignored;
    // A bare name such as "r.csv" has an empty parent path, so the current folder stands in for
    // it.
    std::filesystem::create_directories(file.parent_path().empty() ? "." : file.parent_path(), ignored);
    try {
        saveRoster(file, session.roster(), session.texts());
    } catch (const FileError& e) {
        err << session.texts().text(TextMessage::of("FleetRosterNotKept", session.texts().text(e.message())))
            << std::endl;
        // This ends fleetCommand with a failure status even when more rounds were wanted.
        return false;
    }
    return true;
}

int fleetCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    // 0 means no limit: rounds starts at 1, so it does not match a count of 0.
    int count = 0;
    if (const std::optional<std::string> given = line.value("count")) {
        // The number must use up the whole text: "3x" stops at the x, an empty text and one too
        // large for an int set fault, and "0" or "-2" parse but fall to the check for less than 1.
        const auto [end, fault] = std::from_chars(given->data(), given->data() + given->size(), count);
        if (fault != std::errc() || end != given->data() + given->size() || count < 1) {
            return cliUsageError(kFleetCommand, "--count wants a whole number of radios, 1 or more.", err);
        }
    }
    const std::string& file = line.operands()[0];
    const CliEnvironment environment("fleet", err);
    TerminalSession terminal(err, "lowband-cli fleet: ", environment.texts(), environment.ports(),
                             ProgressStyle::Silent, false);
    const LanguageTexts& texts = terminal.texts();
    const std::optional<RadioImage> image = loadCheckedImage(file, texts, "fleet", line.isSet("force"), err);
    if (!image) {
        return kExitFailure;
    }
    FleetSession::Plan plan{*image, file, {}, line.isSet(kWholeImageOption.longName)};
    try {
        // The hash is taken over the file's own bytes, read again here, not over the image loaded
        // above.
        plan.sha256 = sha256Hex(SafeFileReader::readWhole(file, kDataFileSize));
    } catch (const FileError& e) {
        err << "lowband-cli fleet: " << e.what() << std::endl;
        return kExitFailure;
    }
    const BackupStore backups(environment.locations().backupsFolder);
    // Every radio is read into a backup first: without a place for them nothing starts.
    if (backups.folder().empty()) {
        err << "lowband-cli fleet: " << texts.text(TextMessage::of("BackupNoFolder")) << std::endl;
        return kExitFailure;
    }
    // One session serves all rounds, so its roster grows from round to round. The plan is moved
    // into it and must not be used afterwards.
    FleetSession session(std::move(plan), backups, texts);
    // Settled once before the loop, so every round saves into the same file.
    const std::filesystem::path roster =
        line.value("roster") ? std::filesystem::path(*line.value("roster")) : newRosterFile(backups.folder());
    const std::vector<std::string> ports = givenPorts(line);
    FleetRound round(session, terminal, err);
    // With a count of 2, round 1 runs and is saved, a line of input is awaited, then round 2 runs
    // and the loop ends without asking again.
    for (int rounds = 1;; ++rounds) {
        const bool whole = round.run(ports);
        // Saved before looking at whole, so the rows of an interrupted round are kept too.
        if (!keepRoster(roster, session, err)) {
            return kExitFailure;
        }
        std::string answer;
        if (!whole || rounds == count) {
            break;
        }
        err << texts.text("FleetConnectNext") << std::endl;
        // What is typed does not matter, only that a line came. End of input finishes the session
        // normally.
        if (!std::getline(std::cin, answer)) {
            break;
        }
    }
    err << texts.text(TextMessage::of("FleetRosterKept", roster.string())) << std::endl;
    // A signal takes precedence over the radios' results: the base is 128, so SIGINT, number 2,
    // gives 130.
    if (round.stoppedBy() != 0) {
        return kSignalStatusBase + round.stoppedBy();
    }
    return session.allSucceeded() ? kExitSuccess : kExitFailure;
}

constexpr CliOption kFleetOptions[] = {
    {"port", "", "DEVICE",
     "a serial device, or COM1..COM4 as setup.ini maps them; give several to program one radio on each at "
     "once",
     true},
    {"count", "", "N", "stop after N rounds (one radio on every port); without it, at the end of input"},
    kWholeImageOption,
    {"roster", "", "FILE.csv", "the roster (default: fleet_DATE_TIME.csv in the backups folder)"},
    {"force", "", "",
     "write even what would make the radio misbehave (frequencies out of band, unknown tones)"},
};

} // namespace

const CliCommand kFleetCommand{
    "fleet",
    "PLAN.dat",
    "write one channel plan into many radios, each over its own memory, with a roster",
    kFleetOptions,
    fleetCommand,
    "Each radio is read into a backup (its name carries the radio's fingerprint), refused when it is set for "
    "another band than the plan or was written before in this session, then the plan's channels, settings, "
    "band and test frequencies go over its own memory (every other byte stays the radio's), and the radio is "
    "read back and compared. After each round the next radios are asked for on the terminal. The roster is a "
    "CSV with one row per radio. Exit status 0 only when every radio was written and read back equal."};

} // namespace lowband
