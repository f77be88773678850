// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AlignCommand.h"

#include "cli/CliArguments.h"
#include "cli/RadioSession.h"
#include "link/ReadExchange.h"
#include "settings/ServiceSetting.h"
#include "testmode/ServiceRecorder.h"
#include "testmode/ServiceReport.h"
#include "testmode/TestChannelList.h"
#include "testmode/TestFrames.h"
#include "testmode/TestModeLink.h"


#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lowband {

namespace {

// One adjustment of the run: the item and what to do with its value.
struct AdjustRequest {
    // At most one of the three fields below is set, which parse() enforces; with none set the
    // value is just shown.
    int item = -1;
    std::optional<int> targetValue; // --value
    std::optional<int> steps;       // --step
    bool shown = false;             // --show
};

// TerminalAlignment keeps a reference to this, so it has to outlive the run.
struct AlignRequest {
    std::string port;
    std::vector<AdjustRequest> adjustments; // in the order given
    int channel = 1;
    std::string tone = "OFF";
    bool record = true;
    std::string note;
};

// Only --step goes through here; the minus is taken off, the rest parsed as a whole number and the
// result negated.
std::optional<int> signedNumber(const std::string& text) {
    if (!text.empty() && text[0] == '-') {
        const auto magnitude = parseWholeNumber(std::string_view(text).substr(1));
        return magnitude ? std::optional<int>(-*magnitude) : std::nullopt;
    }
    return parseWholeNumber(text);
}

// Each --item starts an adjustment; the --show, --value or --step after it is its own.
std::optional<AlignRequest> parse(const CliCommandLine& line, std::ostream& err) {
    AlignRequest request;
    request.port = *line.value("port");
    request.record = !line.isSet("no-record");
    request.note = line.value("note").value_or("");
    // Returns an empty optional, so that "return fail(...)" both reports the error and ends the
    // parse.
    auto fail = [&err](const std::string& why) {
        cliUsageError(kAlignCommand, why, err);
        return std::nullopt;
    };
    // Walks the options in the order they were typed, since that order ties a --value or --step to
    // its --item. Looking them up by name would lose it.
    for (const CliCommandLine::GivenOption& given : line.given()) {
        const std::string& option = given.name;
        if (option != "item" && option != "channel" && option != "value" && option != "step" &&
            option != "show") {
            continue;
        }
        // --show carries no value; the 0 merely lets it pass the check below.
        const std::optional<int> number = option == "show"   ? std::optional<int>(0)
                                          : option == "step" ? signedNumber(given.value)
                                                             : parseWholeNumber(given.value);
        if (!number) {
            return fail("--" + option + " takes a whole number, not \"" + given.value + "\".");
        }
        if (option == "channel") {
            // Only the lower bound can be checked here. The upper one depends on the radio's own
            // list and is checked in alignCommand() after the read.
            if (*number < 1) {
                return fail("--channel counts the test channel list from 1.");
            }
            request.channel = *number;
            continue;
        }
        if (option == "item") {
            if (*number >= kAdjustItemCount) {
                return fail("--item takes 0 to 8, not " + given.value + ".");
            }
            request.adjustments.push_back({*number, {}, {}, false});
            continue;
        }
        if (request.adjustments.empty()) {
            return fail("--" + option + " follows the --item it is for.");
        }
        AdjustRequest& adjustment = request.adjustments.back();
        // Also refuses the same option twice for one item. "--item 1 --value 100 --item 2 --step
        // -3" is fine, because each item has its own entry.
        if (adjustment.shown || adjustment.targetValue || adjustment.steps) {
            return fail("--show, --value and --step exclude each other.");
        }
        if (option == "value") {
            if (*number > 255) {
                return fail("--value takes 0 to 255, not " + given.value + ".");
            }
            adjustment.targetValue = *number;
        } else if (option == "step") {
            adjustment.steps = *number;
        } else {
            adjustment.shown = true;
        }
    }
    if (const std::optional<std::string> tone = line.value("tone")) {
        if (!isTestTone(*tone)) {
            return fail("\"" + *tone + "\" is not a tone of the test dialog's list (OFF, 67.0 .. 250.3).");
        }
        request.tone = *tone;
    }
    return request;
}

// Drives test mode from the terminal: entry, Set, Fine adjust, then for each
// adjustment Choose, the steps and Finish, each started when the one before
// has ended, then the leaving. The service recorder is told as the dialog tells it.
class TerminalAlignment : public TestModeListener, public AlignmentListener {
public:
    // Session, request, recorder and output stream are held by reference and must outlive this
    // object. It registers itself with the link as listener for both test mode and alignment.
    TerminalAlignment(TerminalSession& session, const RadioImage& image, const AlignRequest& request,
                      std::string channelLine, ServiceRecorder& recorder, const std::string& serviceString,
                      std::ostream& out)
        : session_(session), request_(request), channelLine_(std::move(channelLine)), recorder_(recorder),
          out_(out),
          link_(
              session.scheduler(), session.port(), image, *this, *this, [] { return 230; }, serviceString) {}

    bool run(const std::string& device) {
        SerialOpenError error;
        if (!link_.start(device, error)) {
            session_.reportOpenError(error);
            return false;
        }
        // Blocks here while the callbacks below do the work; testModeLeft() quits the loop, and
        // only then is the outcome read.
        session_.loop().run();
        return succeeded_;
    }

    void testModeEntered() override {
        // begin() comes first, since the note and the comparison with the previous session are
        // wanted only when it has left a record active.
        warnIfNotStored(recorder_.begin(link_.identification(), link_.device(), link_.alignmentValuesRead()));
        if (recorder_.active()) {
            recorder_.setNote(request_.note);
            if (const auto line =
                    comparisonLine(recorder_.previous(), link_.alignmentValuesRead(), session_.texts())) {
                out_ << *line << std::endl;
            }
        }
        // The first link of the chain: Set leads to setDone(), Fine adjust to choosingOpened(),
        // Choose to valueShown(), and from there to steps, Finish or the next item.
        next([this] {
            recorder_.testChannelUsed(channelLine_, request_.tone);
            started(alignment().set(request_.channel, request_.tone));
        });
    }
    void testModeFailed(const ExchangeFailure& failure) override {
        fail(session_.texts().text(failure.textKey) + " (" + session_.texts().text(failure.detail) + ")");
    }
    void testModeLeft() override {
        // Taken before end() closes the record, so that its id is still at hand for the line
        // printed afterwards.
        const std::optional<ServiceSession> session = recorder_.session();
        warnIfNotStored(recorder_.end(link_.alignmentValuesRead()));
        if (session) {
            out_ << "service record: " << session->id << std::endl;
        }
        session_.loop().quit();
    }

    void setDone() override {
        next([this] { started(alignment().fineAdjust(request_.channel, request_.tone)); });
    }
    void choosingOpened() override {
        next([this] { started(alignment().choose(adjustment().item)); });
    }
    void valueShown(int item, int value) override {
        out_ << itemName(item) << ": " << value << std::endl;
        recorder_.chosen(item, value);
        // Splits the signed count into a number of steps and a direction: --step -3 gives 3 and
        // -1. With --step 0 no step is sent, yet the value still goes through Finish.
        stepsLeft_ = adjustment().steps ? std::abs(*adjustment().steps) : 0;
        direction_ = adjustment().steps && *adjustment().steps < 0 ? -1 : +1;
        // An item that is only shown skips both the steps and Finish, so its value is not stored.
        if (!adjustment().targetValue && !adjustment().steps) {
            next([this] { nextAdjustment(); });
            return;
        }
        next([this] { stepOrFinish(); });
    }
    // The answered value is not used, because stepOrFinish() asks the alignment for the value
    // shown now.
    void stepAnswered(int) override {
        next([this] { stepOrFinish(); });
    }
    void finished(int item, std::uint8_t radioByte) override {
        out_ << itemName(item) << ": finished at " << alignment().shownValue() << " (radio byte "
             << static_cast<int>(radioByte) << ')' << std::endl;
        // The record takes both the value as shown and the byte the radio holds for it.
        warnIfNotStored(recorder_.stored(item, alignment().shownValue(), radioByte));
        next([this] { nextAdjustment(); });
    }

private:
    AlignmentExchanges& alignment() { return link_.alignment(); }
    // Valid only while current_ is below the number of adjustments; nextAdjustment() checks that
    // before it chooses again.
    const AdjustRequest& adjustment() const { return request_.adjustments[current_]; }

    std::string itemName(int item) const {
        return "item " + std::to_string(item) + " (" + session_.texts().text(adjustItemOf(item).textKey) +
               ")";
    }

    // The next exchange starts from the event loop, after the one that ended.
    void next(std::function<void()> action) { session_.scheduler().post(std::move(action)); }

    void nextAdjustment() {
        // Moves on before comparing: with two adjustments, current_ goes from 0 to 1 and chooses
        // the second, then to 2 and leaves test mode.
        if (++current_ < request_.adjustments.size()) {
            started(alignment().choose(adjustment().item));
            return;
        }
        // Success is set only when every adjustment has had its turn, and before leaving, so that
        // a failure reported on the way out can still take it back.
        succeeded_ = true;
        link_.leaveTestMode();
    }

    // --value steps until the value is shown; --step takes every step it was
    // given, so one at the limit sends the limit value again, as the arrows do.
    void stepOrFinish() {
        const int shown = alignment().shownValue();
        // One unit is sent at a time and the value is compared again after each answer: from 120
        // to a target of 123 takes three steps up, then Finish. A value already at the target is
        // finished at once.
        if (adjustment().targetValue && shown != *adjustment().targetValue) {
            started(alignment().step(*adjustment().targetValue > shown ? +1 : -1));
        } else if (stepsLeft_ > 0) {
            // Counted when the step is sent, whatever value comes back, so the run ends even when
            // the value no longer moves.
            --stepsLeft_;
            started(alignment().step(direction_));
        } else {
            started(alignment().finish());
        }
    }

    void started(AlignmentExchanges::Start result) {
        // With no test channel the sequence cannot go on, so test mode is left here and the loop
        // gets its end through testModeLeft().
        if (result == AlignmentExchanges::Start::NoTestChannel) {
            fail(session_.texts().text("NoTestFrenq"));
            link_.leaveTestMode();
        }
    }

    void fail(const std::string& message) {
        // Clears a success set earlier, so any failure reported during the run gives the failing
        // exit status.
        succeeded_ = false;
        session_.error() << message << std::endl;
    }

    // A record that cannot be stored does not stop the alignment.
    void warnIfNotStored(const std::optional<TextMessage>& failure) {
        if (failure) {
            session_.error() << "warning: " << session_.texts().text(*failure) << std::endl;
        }
    }

    TerminalSession& session_;
    const AlignRequest& request_;
    const std::string channelLine_;
    ServiceRecorder& recorder_;
    std::ostream& out_;
    TestModeLink link_;
    std::size_t current_ = 0; // of request_.adjustments
    int stepsLeft_ = 0;       // of --step
    int direction_ = +1;
    bool succeeded_ = false;
};

int alignCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    // The command line is checked before the port is touched, so a wrong option costs no contact
    // with the radio.
    const std::optional<AlignRequest> request = parse(line, err);
    if (!request) {
        return kExitUsage;
    }

    const CliEnvironment environment("align", err);
    TerminalSession session = radioSession(line, environment, err);
    if (!startTrace(line, session)) {
        return kExitFailure;
    }
    const std::string device = session.device(request->port);
    RadioImage image;
    // Declared outside the lambdas because three places share it: the start creates it, the cancel
    // action stops it, and the check after the run asks for its result.
    std::unique_ptr<ReadExchange> read;
    const bool readOk = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), image, listener);
            return read->start(device, error);
        },
        RadioImage::kBlockCount, [&] { read->cancel(); });
    // The order matters: the exchange is looked at only after a run that succeeded, since
    // otherwise it may not have been created.
    if (!readOk || !read->radioWasRead()) {
        return failedRunStatus(session);
    }

    // The list comes from the image just read, so --channel counts the lines of this radio.
    const std::vector<std::string> lines = testChannelLines(image);
    const std::size_t channels = lines.size();
    if (channels == 0) {
        session.error() << session.texts().text("NoTestFrenq") << " (the radio on " << device
                        << " has no test frequency)" << std::endl;
        return kExitFailure;
    }
    // parse() has made sure the channel is at least 1, so the cast cannot turn a negative number
    // into a huge one.
    if (static_cast<std::size_t>(request->channel) > channels) {
        session.error() << "the radio's test channel list has " << channels << " line"
                        << (channels == 1 ? "" : "s") << ", no line " << request->channel << std::endl;
        return kExitFailure;
    }

    const std::filesystem::path records =
        ServiceRecordStore::folderBeside(environment.locations().backupsFolder);
    // Having no folder is just a warning: the recorder below is then made without a store and the
    // alignment goes on.
    if (request->record && records.empty()) {
        session.error() << "warning: no service record is kept: there is no data folder (HOME and "
                           "XDG_DATA_HOME are unset)"
                        << std::endl;
    }
    ServiceRecorder recorder(request->record && !records.empty()
                                 ? std::optional<ServiceRecordStore>(ServiceRecordStore(records))
                                 : std::nullopt);
    // --channel counts from 1 and the vector from 0, so --channel 3 takes lines[2]. The check
    // above keeps the index in range.
    TerminalAlignment alignment(session, image, *request,
                                lines[static_cast<std::size_t>(request->channel) - 1], recorder,
                                serviceStringSetting(environment.settings()), out);
    return alignment.run(device) ? kExitSuccess : kExitFailure;
}

// The ranges in these texts repeat the limits that parse() enforces, so the two have to change
// together.
constexpr CliOption kAlignOptions[] = {
    kPortOption,
    {"item", "", "K", "the alignment value (0..8, see below); again for each further one", true},
    {"channel", "", "N", "the line of the test channel list, from 1 (default 1)"},
    {"tone", "", "T", "the test tone: OFF (default) or 67.0 .. 250.3"},
    {"show", "", "", "show the value and leave test mode (the default)"},
    {"value", "", "W", "step one unit at a time to W (0..255) and store it"},
    {"step", "", "S", "step S units, down when negative, and store the value"},
    {"note", "", "TEXT", "the technician's note kept with the service record"},
    {"no-record", "", "", "keep no service record of this session"},
    kQuietOption,
    kVerboseOption,
    kTraceOption,
};

} // namespace

// Ties the options and help text to alignCommand(), which has no name outside this source; parse()
// also names this object when it reports a usage error. The item list in the text has to agree
// with kAdjustItemCount and the "0 to 8" message.
const CliCommand kAlignCommand{
    "align",
    "",
    "step an alignment value of the radio in test mode and store it",
    kAlignOptions,
    alignCommand,
    "The radio is read first (test mode needs its test channels and band code); then Set, Fine adjust and "
    "Choose run as the test dialog runs them. Items: 0 frequency trim, 1 RF power, 2 battery alarm, "
    "3 squelch tightest, 4 squelch open, 5 tone deviation wide, 6 digital-code deviation wide, 7 tone "
    "deviation narrow, 8 digital-code deviation narrow. Values are shown as the dialog shows them, 0..255. "
    "Several --item options adjust several values in one session, each with the --show, --value or --step "
    "after it. The session is kept as a service record (see lowband-cli service) unless --no-record is "
    "given."};

} // namespace lowband
