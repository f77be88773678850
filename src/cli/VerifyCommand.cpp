// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VerifyCommand.h"

#include "cli/CliFiles.h"
#include "cli/RadioSession.h"
#include "cli/WrittenImage.h"
#include "files/DataFileError.h"
#include "link/ImageDifferences.h"
#include "link/ReadExchange.h"
#include "link/TerminalExchangeListener.h"
#include "link/qt/TerminalSession.h"

#include <ostream>

namespace lowband {

namespace {

int verifyCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    const CliEnvironment environment("verify", err);
    TerminalSession session = radioSession(line, environment, err);
    if (!startTrace(line, session)) {
        return kExitFailure;
    }
    const std::optional<RadioImage> expected =
        loadWrittenImage(line.operands()[0], session.texts(), "verify", err);
    if (!expected) {
        return kExitFailure;
    }
    RadioImage radio;
    std::unique_ptr<ReadExchange> read;
    const bool ok = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), radio, listener);
            return read->start(session.device(*line.value("port")), error);
        },
        RadioImage::kBlockCount, [&] { read->cancel(); });
    if (!ok) {
        return failedRunStatus(session);
    }
    const std::vector<ImageDifference> differences = imageDifferences(*expected, radio);
    printDifferences(session.texts(), differences, "MsgVerifyMatch", "MsgVerifyDiffers", out);
    return differences.empty() ? kExitSuccess : kExitFailure;
}

int diffCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    RadioImage first;
    RadioImage second;
    try {
        first = loadChannelFile(line.operands()[0]);
        second = loadChannelFile(line.operands()[1]);
    } catch (const DataFileError& e) {
        err << "lowband-cli diff: " << e.what() << std::endl;
        return kExitFailure;
    }
    const CliEnvironment environment("diff", err);
    const std::vector<ImageDifference> differences = imageDifferences(first, second);
    printDifferences(environment.texts(), differences, "MsgFilesMatch", "MsgFilesDiffer", out);
    return differences.empty() ? kExitSuccess : kExitFailure;
}

constexpr const char* kDifferencesDetails =
    "Differences are listed by what they mean (channel N receive frequency, squelch, band, test channel N, "
    "other bytes by address), each with its bytes in hexadecimal: the first file's, then the other's.";

constexpr CliOption kVerifyOptions[] = {kPortOption, kQuietOption, kVerboseOption, kTraceOption};

} // namespace

const CliCommand kVerifyCommand{"verify",       "FILE",        "compare the radio with a channel data file",
                                kVerifyOptions, verifyCommand, kDifferencesDetails};

const CliCommand kDiffCommand{
    "diff", "A.dat B.dat", "compare two channel data files by what their bytes mean",
    {},     diffCommand,   kDifferencesDetails};

} // namespace lowband
