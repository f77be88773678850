// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/WriteCommand.h"

#include "cli/RadioSession.h"
#include "cli/WrittenImage.h"
#include "link/SafeWrite.h"
#include "link/qt/TerminalSession.h"

#include <ostream>

namespace lowband {

namespace {

int writeCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    const std::string& file = line.operands()[0];

    const CliEnvironment environment("write", err);
    TerminalSession session = radioSession(line, environment, err);
    if (!startTrace(line, session)) {
        return kExitFailure;
    }
    const std::optional<RadioImage> image = loadWrittenImage(file, session.texts(), "write", err);
    if (!image) {
        return kExitFailure;
    }

    const BackupStore backups(environment.locations().backups());
    const SafeWrite::Options options{!line.isSet("no-backup"), line.isSet("verify")};
    std::unique_ptr<SafeWrite> write;
    const bool ok = session.run(
        [&](TerminalExchangeListener& listener, SerialOpenError& error) {
            listener.forceBand = line.isSet("force-band");
            write = std::make_unique<SafeWrite>(session.scheduler(), session.port(), session.port(), backups,
                                                listener);
            return write->start(session.device(*line.value("port")), *image, options, error);
        },
        options.backup ? static_cast<int>(RadioImage::kBlockCount) : RadioImage::kLastWrittenBlock + 1,
        [&] { write->cancel(); });
    return ok ? kExitSuccess : kExitFailure;
}

constexpr CliOption kWriteOptions[] = {
    kPortOption,
    {"no-backup", "", "", "write without reading the radio into a backup first"},
    {"force-band", "", "", "write even when the radio is set for another band than the channels"},
    {"verify", "", "", "read the radio back after writing and list what differs"},
    kQuietOption,
    kVerboseOption,
    kTraceOption,
};

} // namespace

const CliCommand kWriteCommand{
    "write",
    "FILE",
    "write a channel data file into the radio (blocks 0..122)",
    kWriteOptions,
    writeCommand,
    "The radio is read first and its memory kept as a backup taken before a write (in the backups folder), "
    "so that the write can be undone by writing that backup. A radio set for another band than the channels "
    "is not written without --force-band. A write that stops part-way says how many of the 123 blocks the "
    "radio took. Ctrl-C stops at once."};

} // namespace lowband
