#include "cli/AlignCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
#include "cli/CliEnvironment.h"
#include "link/ReadExchange.h"
#include "link/qt/TerminalSession.h"
#include "settings/ServiceSetting.h"
#include "testmode/TestChannelList.h"
#include "testmode/TestFrames.h"
#include "testmode/TestModeLink.h"

#include <QEventLoop>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace lowband {

namespace {

constexpr const char* kUsage = "usage: lowband-cli align --port DEVICE --item K [--channel N] [--tone T] "
                               "[--show | --value W | --step S]";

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

std::optional<AlignRequest> parse(std::span<const std::string> args, std::ostream& err) {
    AlignRequest request;
    bool show = false;
    auto fail = [&err](const std::string& why) {
        err << "lowband-cli align: " << why << '\n' << kUsage << std::endl;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--show") {
            show = true;
            continue;
        }
        if (name != "--port" && name != "--item" && name != "--channel" && name != "--tone" &&
            name != "--value" && name != "--step") {
            return fail("unexpected argument \"" + name + "\"");
        }
        if (i + 1 >= args.size()) {
            return fail(name + " needs a value");
        }
        const std::string& value = args[++i];
        if (name == "--port") {
            request.port = value;
        } else if (name == "--tone") {
            if (!isTestTone(value)) {
                return fail("\"" + value + "\" is not a tone of the test dialog's list (OFF, 67.0 .. 250.3)");
            }
            request.tone = value;
        } else {
            const std::optional<int> number =
                name == "--step" ? signedNumber(value) : parseWholeNumber(value);
            if (!number) {
                return fail(name + " takes a whole number, not \"" + value + "\"");
            }
            if (name == "--item") {
                if (*number >= kAdjustItemCount) {
                    return fail("--item takes 0 to 8, not " + value);
                }
                request.item = *number;
            } else if (name == "--channel") {
                if (*number < 1) {
                    return fail("--channel counts the test channel list from 1");
                }
                request.channel = *number;
            } else if (name == "--value") {
                if (*number > 255) {
                    return fail("--value takes 0 to 255, not " + value);
                }
                request.targetValue = *number;
            } else {
                request.steps = *number;
            }
        }
    }
    if (request.port.empty() || request.item < 0) {
        return fail("--port and --item are needed");
    }
    if (int(show) + int(request.targetValue.has_value()) + int(request.steps.has_value()) > 1) {
        return fail("--show, --value and --step exclude each other");
    }
    return request;
}

// Drives test mode from the terminal: entry, Set, Fine adjust, Choose, the
// steps and Finish, each started when the one before has ended, then the leaving.
class TerminalAlignment : public TestModeListener, public AlignmentListener {
public:
    TerminalAlignment(TerminalSession& session, const RadioImage& image, const AlignRequest& request,
                      const std::string& serviceString, std::ostream& out, std::ostream& err)
        : session_(session), request_(request), out_(out), err_(err),
          link_(
              session.scheduler(), session.port(), image, *this, *this, [] { return 230; }, serviceString) {}

    bool run(const std::string& device) {
        SerialOpenError error;
        if (!link_.start(device, error)) {
            err_ << session_.texts().text("MsgComError") << " (" << error.device << ": " << error.detail
                 << ')' << std::endl;
            return false;
        }
        loop_.exec();
        return succeeded_;
    }

    void testModeEntered() override {
        next([this] { started(alignment().set(request_.channel, request_.tone)); });
    }
    void testModeFailed(const ExchangeFailure& failure) override {
        fail(session_.texts().text(failure.textKey) + " (" + failure.detail + ")");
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
        target_ = request_.targetValue ? *request_.targetValue
                                       : std::clamp(value + request_.steps.value_or(0), 0, 255);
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

    void stepOrFinish() {
        const int shown = alignment().shownValue();
        if (shown == target_) {
            started(alignment().finish());
        } else {
            started(alignment().step(target_ > shown ? +1 : -1));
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
        err_ << message << std::endl;
    }

    TerminalSession& session_;
    const AlignRequest& request_;
    std::ostream& out_;
    std::ostream& err_;
    TestModeLink link_;
    QEventLoop loop_;
    int target_ = 0;
    bool succeeded_ = false;
};

} // namespace

int alignCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::optional<AlignRequest> request = parse(args, err);
    if (!request) {
        return kExitUsage;
    }

    const CliEnvironment environment("align", err);
    TerminalSession session(out, err, environment.texts(), environment.ports());
    const std::string device = session.device(request->port);
    RadioImage image;
    std::unique_ptr<ReadExchange> read;
    const bool readOk = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), image, listener);
            return read->start(device, error);
        },
        ReadExchange::kProgressMaximum);
    if (!readOk || !read->radioWasRead()) {
        return kExitFailure;
    }

    const std::size_t channels = testChannelLines(image).size();
    if (channels == 0) {
        err << session.texts().text("NoTestFrenq") << " (the radio on " << device << " has no test frequency)"
            << std::endl;
        return kExitFailure;
    }
    if (static_cast<std::size_t>(request->channel) > channels) {
        err << "lowband-cli align: the radio's test channel list has " << channels << " line"
            << (channels == 1 ? "" : "s") << ", no line " << request->channel << std::endl;
        return kExitFailure;
    }

    TerminalAlignment alignment(session, image, *request, serviceStringSetting(environment.settings()), out,
                                err);
    return alignment.run(device) ? kExitSuccess : kExitFailure;
}

} // namespace lowband
