// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AlignCommand.h"

#include "cli/CliArguments.h"
#include "cli/RadioSession.h"
#include "link/ReadExchange.h"
#include "settings/ServiceSetting.h"
#include "testmode/TestChannelList.h"
#include "testmode/TestFrames.h"
#include "testmode/TestModeLink.h"

#include <QEventLoop>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace lowband {

namespace {

struct AlignRequest {
    std::string port;
    int item = -1;
    int channel = 1;
    std::string tone = "OFF";
    std::optional<int> targetValue; // --value
    std::optional<int> steps;       // --step
};

std::optional<int> signedNumber(const std::string& text) {
    if (!text.empty() && text[0] == '-') {
        const auto magnitude = parseWholeNumber(std::string_view(text).substr(1));
        return magnitude ? std::optional<int>(-*magnitude) : std::nullopt;
    }
    return parseWholeNumber(text);
}

std::optional<AlignRequest> parse(const CliCommandLine& line, std::ostream& err) {
    AlignRequest request;
    request.port = *line.value("port");
    auto fail = [&err](const std::string& why) {
        cliUsageError(kAlignCommand, why, err);
        return std::nullopt;
    };
    auto number = [&line](std::string_view option) {
        return option == "step" ? signedNumber(*line.value(option)) : parseWholeNumber(*line.value(option));
    };
    for (const std::string_view option : {"item", "channel", "value", "step"}) {
        if (line.isSet(option) && !number(option)) {
            return fail("--" + std::string(option) + " takes a whole number, not \"" + *line.value(option) +
                        "\".");
        }
    }
    request.item = *number("item");
    if (request.item >= kAdjustItemCount) {
        return fail("--item takes 0 to 8, not " + *line.value("item") + ".");
    }
    if (line.isSet("channel")) {
        request.channel = *number("channel");
        if (request.channel < 1) {
            return fail("--channel counts the test channel list from 1.");
        }
    }
    if (const std::optional<std::string> tone = line.value("tone")) {
        if (!isTestTone(*tone)) {
            return fail("\"" + *tone + "\" is not a tone of the test dialog's list (OFF, 67.0 .. 250.3).");
        }
        request.tone = *tone;
    }
    if (line.isSet("value")) {
        request.targetValue = *number("value");
        if (*request.targetValue > 255) {
            return fail("--value takes 0 to 255, not " + *line.value("value") + ".");
        }
    }
    if (line.isSet("step")) {
        request.steps = *number("step");
    }
    if (int(line.isSet("show")) + int(request.targetValue.has_value()) + int(request.steps.has_value()) > 1) {
        return fail("--show, --value and --step exclude each other.");
    }
    return request;
}

// Drives test mode from the terminal: entry, Set, Fine adjust, Choose, the
// steps and Finish, each started when the one before has ended, then the leaving.
class TerminalAlignment : public TestModeListener, public AlignmentListener {
public:
    TerminalAlignment(TerminalSession& session, const RadioImage& image, const AlignRequest& request,
                      const std::string& serviceString, std::ostream& out)
        : session_(session), request_(request), out_(out),
          link_(
              session.scheduler(), session.port(), image, *this, *this, [] { return 230; }, serviceString) {}

    bool run(const std::string& device) {
        SerialOpenError error;
        if (!link_.start(device, error)) {
            session_.reportOpenError(error);
            return false;
        }
        loop_.exec();
        return succeeded_;
    }

    void testModeEntered() override {
        next([this] { started(alignment().set(request_.channel, request_.tone)); });
    }
    void testModeFailed(const ExchangeFailure& failure) override {
        fail(session_.texts().text(failure.textKey) + " (" + session_.texts().text(failure.detail) + ")");
    }
    void testModeLeft() override { loop_.quit(); }

    void setDone() override {
        next([this] { started(alignment().fineAdjust(request_.channel, request_.tone)); });
    }
    void choosingOpened() override {
        next([this] { started(alignment().choose(request_.item)); });
    }
    void valueShown(int item, int value) override {
        out_ << itemName(item) << ": " << value << std::endl;
        if (request_.steps) {
            stepsLeft_ = std::abs(*request_.steps);
            direction_ = *request_.steps < 0 ? -1 : +1;
        }
        if (!request_.targetValue && !request_.steps) {
            succeeded_ = true;
            next([this] { link_.leaveTestMode(); });
            return;
        }
        next([this] { stepOrFinish(); });
    }
    void stepAnswered(int) override {
        next([this] { stepOrFinish(); });
    }
    void finished(int item, std::uint8_t radioByte) override {
        out_ << itemName(item) << ": finished at " << alignment().shownValue() << " (radio byte "
             << static_cast<int>(radioByte) << ')' << std::endl;
        succeeded_ = true;
        next([this] { link_.leaveTestMode(); });
    }

private:
    AlignmentExchanges& alignment() { return link_.alignment(); }

    std::string itemName(int item) const {
        return "item " + std::to_string(item) + " (" + session_.texts().text(adjustItemOf(item).textKey) +
               ")";
    }

    // The next exchange starts from the event loop, after the one that ended.
    void next(std::function<void()> action) { session_.scheduler().post(std::move(action)); }

    // --value steps until the value is shown; --step takes every step it was
    // given, so one at the limit sends the limit value again, as the arrows do.
    void stepOrFinish() {
        const int shown = alignment().shownValue();
        if (request_.targetValue && shown != *request_.targetValue) {
            started(alignment().step(*request_.targetValue > shown ? +1 : -1));
        } else if (stepsLeft_ > 0) {
            --stepsLeft_;
            started(alignment().step(direction_));
        } else {
            started(alignment().finish());
        }
    }

    void started(AlignmentExchanges::Start result) {
        if (result == AlignmentExchanges::Start::NoTestChannel) {
            fail(session_.texts().text("NoTestFrenq"));
            link_.leaveTestMode();
        }
    }

    void fail(const std::string& message) {
        succeeded_ = false;
        session_.error() << message << std::endl;
    }

    TerminalSession& session_;
    const AlignRequest& request_;
    std::ostream& out_;
    TestModeLink link_;
    QEventLoop loop_;
    int stepsLeft_ = 0; // of --step
    int direction_ = +1;
    bool succeeded_ = false;
};

int alignCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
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
    std::unique_ptr<ReadExchange> read;
    const bool readOk = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), image, listener);
            return read->start(device, error);
        },
        RadioImage::kBlockCount, [&] { read->cancel(); });
    if (!readOk || !read->radioWasRead()) {
        return failedRunStatus(session);
    }

    const std::size_t channels = testChannelLines(image).size();
    if (channels == 0) {
        session.error() << session.texts().text("NoTestFrenq") << " (the radio on " << device
                        << " has no test frequency)" << std::endl;
        return kExitFailure;
    }
    if (static_cast<std::size_t>(request->channel) > channels) {
        session.error() << "the radio's test channel list has " << channels << " line"
                        << (channels == 1 ? "" : "s") << ", no line " << request->channel << std::endl;
        return kExitFailure;
    }

    TerminalAlignment alignment(session, image, *request, serviceStringSetting(environment.settings()), out);
    return alignment.run(device) ? kExitSuccess : kExitFailure;
}

constexpr CliOption kAlignOptions[] = {
    kPortOption,
    {"item", "", "K", "the alignment value (0..8, see below)", true},
    {"channel", "", "N", "the line of the test channel list, from 1 (default 1)"},
    {"tone", "", "T", "the test tone: OFF (default) or 67.0 .. 250.3"},
    {"show", "", "", "show the value and leave test mode (the default)"},
    {"value", "", "W", "step one unit at a time to W (0..255) and store it"},
    {"step", "", "S", "step S units, down when negative, and store the value"},
    kQuietOption,
    kVerboseOption,
    kTraceOption,
};

} // namespace

const CliCommand kAlignCommand{
    "align",
    "",
    "step an alignment value of the radio in test mode and store it",
    kAlignOptions,
    alignCommand,
    "The radio is read first (test mode needs its test channels and band code); then Set, Fine adjust and "
    "Choose run as the test dialog runs them. Items: 0 frequency trim, 1 RF power, 2 battery alarm, "
    "3 squelch tightest, 4 squelch open, 5 tone deviation wide, 6 digital-code deviation wide, 7 tone "
    "deviation narrow, 8 digital-code deviation narrow. Values are shown as the dialog shows them, 0..255."};

} // namespace lowband
