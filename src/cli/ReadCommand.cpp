// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReadCommand.h"

#include "cli/CliFiles.h"
#include "cli/RadioSession.h"
#include "files/ChannelDataFile.h"
#include "link/ReadExchange.h"
#include "link/qt/TerminalSession.h"

#include <filesystem>
#include <ostream>

namespace lowband {

namespace {

int readCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string file = *line.value("output");
    // Found out before the radio is read, not after.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    if (!std::filesystem::is_directory(folder)) {
        err << "lowband-cli read: " << file << ": the folder " << folder.string() << " does not exist"
            << std::endl;
        return kExitFailure;
    }

    const CliEnvironment environment("read", err);
    TerminalSession session = radioSession(line, environment, err);
    if (!startTrace(line, session)) {
        return kExitFailure;
    }
    RadioImage image;
    std::unique_ptr<ReadExchange> read;
    const bool ok = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), image, listener);
            return read->start(session.device(*line.value("port")), error);
        },
        RadioImage::kBlockCount, [&] { read->cancel(); });
    if (!ok) {
        return failedRunStatus(session);
    }
    try {
        saveChannelFile(file, image);
    } catch (const DataFileError& e) {
        err << "lowband-cli read: " << e.what() << std::endl;
        return kExitFailure;
    }
    if (!isStandardStream(file)) {
        out << file << std::endl;
    }
    return kExitSuccess;
}

constexpr CliOption kReadOptions[] = {
    kPortOption,  {"output", "o", "FILE", "the channel data file to write", true},
    kQuietOption, kVerboseOption,
    kTraceOption,
};

} // namespace

const CliCommand kReadCommand{"read", "", "read the radio into a channel data file", kReadOptions,
                              readCommand};

} // namespace lowband
