// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReadCommand.h"

#include "cli/CliFiles.h"
#include "cli/RadioSession.h"
#include "files/BackupStore.h"
#include "files/ChannelDataFile.h"
#include "link/ReadExchange.h"
#include "link/posix/TerminalSession.h"
#include "radio/RadioFingerprint.h"

#include <ostream>

namespace lowband {

// Reads the radio's memory into a file and keeps a backup beside it. readCommand checks the
// output, sets up the session and trace, runs the exchange, then calls keepReadBackup and saves
// the file last. keepReadBackup returns nothing: a backup that cannot be kept is reported on err
// and the command goes on.
void keepReadBackup(const CliCommandLine& line, const CliEnvironment& environment, const RadioImage& image,
                    const std::vector<std::uint8_t>& identification, std::ostream& err) {
    if (line.isSet(kNoReadBackupOption.longName)) {
        return;
    }
    const LanguageTexts& texts = environment.texts();
    try {
        const std::filesystem::path kept =
            BackupStore(environment.locations().backupsFolder)
                .save(image, kReadBackup, radioFingerprint(identification, image));
        // --quiet drops only this success line; a failed backup is reported regardless.
        if (!line.isSet(kQuietOption.longName)) {
            err << texts.text(TextMessage::of("MsgBackupKept", kept.string())) << std::endl;
        }
    } catch (const DataFileError& e) {
        err << "lowband-cli " << environment.command() << ": " << texts.text("MsgBackupFailed") << " ("
            << texts.text(e.message()) << ')' << std::endl;
    }
}

namespace {

int readCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string file = *line.value("output");
    // Found out before the radio is read, not after.
    if (const std::optional<std::string> problem = outputProblem(file)) {
        err << "lowband-cli read: " << *problem << std::endl;
        return kExitFailure;
    }

    const CliEnvironment environment("read", err);
    TerminalSession session = radioSession(line, environment, err);
    // A trace that cannot be written ends the command before the exchange starts.
    if (!startTrace(line, session)) {
        return kExitFailure;
    }
    // The exchange fills this image while the session runs, so it and the pointer below are
    // declared outside the callbacks.
    RadioImage image;
    std::unique_ptr<ReadExchange> read;
    // The exchange is created inside the first callback because the listener it needs is supplied
    // only there. The cancel callback captures the pointer by reference and so sees that object;
    // it must not run before the first callback has set it.
    const bool ok = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), image, listener);
            return read->start(session.device(*line.value("port")), error);
        },
        RadioImage::kBlockCount, [&] { read->cancel(); });
    if (!ok) {
        // A read stopped by Ctrl-C gives 128 + 2 = 130; one that failed by itself gives the plain
        // failure status.
        return failedRunStatus(session);
    }
    // The backup first: should the file fail after all, the memory read is not lost.
    keepReadBackup(line, environment, image, read->identification(), err);
    try {
        saveChannelFile(file, image);
    } catch (const DataFileError& e) {
        err << "lowband-cli read: " << e.what() << std::endl;
        return kExitFailure;
    }
    // On standard output the name would mix with the image bytes, so it is printed only for a real
    // file.
    if (!isStandardStream(file)) {
        out << file << std::endl;
    }
    return kExitSuccess;
}

constexpr CliOption kReadOptions[] = {
    kPortOption,         {"output", "o", "FILE", "the channel data file to write", true},
    kNoReadBackupOption, kQuietOption,
    kVerboseOption,      kTraceOption,
};

} // namespace

const CliCommand kReadCommand{"read",
                              "",
                              "read the radio into a channel data file",
                              kReadOptions,
                              readCommand,
                              "The output is checked before the port is opened. The memory read is also kept "
                              "in the backups folder, as the window keeps its reads, unless --no-backup."};

} // namespace lowband
