// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/WriteCommand.h"

#include "cli/CliFiles.h"
#include "cli/RadioSession.h"
#include "cli/WrittenImage.h"
#include "files/DataFileError.h"
#include "link/SafeWrite.h"
#include "link/UnfinishedWrite.h"
#include "link/posix/TerminalSession.h"
#include "settings/FilledText.h"

#include <ostream>

namespace lowband {

namespace {

// The safe write of `image` to `port`, recorded as unfinished until its end has been told;
// a plan goes over the radio's own memory read for the backup.
int runSafeWrite(const CliCommandLine& line, const CliEnvironment& environment, TerminalSession& session,
                 const RadioImage& image, const std::string& port, const std::filesystem::path& written,
                 bool plan, std::ostream& err) {
    // Both stores are local and are handed to the SafeWrite, so they are declared before it and
    // outlive it.
    const BackupStore backups(environment.locations().backupsFolder);
    const UnfinishedWriteStore unfinished(environment.locations().unfinishedWriteFile);
    // In order: take a backup, verify afterwards, the file being written, and whether to plan.
    // --whole-image turns the plan off; for restore and recover `plan` is already false, so that
    // option is not even looked up.
    const SafeWrite::Options options{!line.isSet("no-backup"), line.isSet("verify"), written,
                                     plan && !line.isSet(kWholeImageOption.longName)};
    // Found out before the radio is touched, not after its backup read.
    if (options.backup && backups.folder().empty()) {
        err << "lowband-cli " << environment.command() << ": "
            << session.texts().text(TextMessage::of("BackupNoFolder"))
            << "; give --no-backup to write without a backup" << std::endl;
        return kExitFailure;
    }
    // Kept outside the callbacks since the first one creates it and the last one cancels it.
    std::unique_ptr<SafeWrite> write;
    const bool ok = session.run(
        [&](TerminalExchangeListener& listener, SerialOpenError& error) {
            // Set on the listener before the write starts, so the answer is there when the band
            // question comes up.
            listener.forceBand = line.isSet("force-band");
            write = std::make_unique<SafeWrite>(session.scheduler(), session.port(), session.port(), backups,
                                                listener);
            // Must come before start(), so that the store is known before the first block can be
            // sent.
            write->recordIn(unfinished);
            return write->start(session.device(port), image, options, error);
        },
        options.backup ? static_cast<int>(RadioImage::kBlockCount) : RadioImage::kLastWrittenBlock + 1,
        [&] { write->cancel(); });
    // A run that ends badly takes its exit status from the session, which knows how it ended.
    return ok ? kExitSuccess : failedRunStatus(session);
}

// The file as stored, every byte of it; nothing after saying why when it cannot be read.
std::optional<RadioImage> loadStoredImage(const std::string& file, const char* command, std::ostream& err) {
    // Does no check of channels, tones or band: restore and recover put back a memory as it was,
    // even one that write would refuse.
    try {
        return loadChannelFile(file);
    } catch (const DataFileError& e) {
        err << "lowband-cli " << command << ": " << e.what() << std::endl;
        return std::nullopt;
    }
}

// The image a command writes from its file: nothing when it says why it cannot.
using ImageLoader = std::optional<RadioImage> (*)(const CliCommandLine& line, const std::string& file,
                                                  const LanguageTexts& texts, std::ostream& err);

// The file operand, loaded by `load`, written into the radio (a plan over its own memory).
int writeFileCommand(const char* command, const CliCommandLine& line, std::ostream& err, ImageLoader load,
                     bool plan) {
    // The steps are ordered so that a trace that cannot be started or a file that cannot be loaded
    // ends the command before the radio is addressed.
    const std::string& file = line.operands()[0];
    const CliEnvironment environment(command, err);
    TerminalSession session = radioSession(line, environment, err);
    if (!startTrace(line, session)) {
        return kExitFailure;
    }
    const std::optional<RadioImage> image = load(line, file, session.texts(), err);
    if (!image) {
        return kExitFailure;
    }
    // --port is dereferenced unchecked, which relies on the parser having insisted on it. The file
    // goes along as well as the image, to be recorded as what was written.
    return runSafeWrite(line, environment, session, *image, *line.value("port"), file, plan, err);
}

// The channels as the table shows them, unless they hold what would make the radio misbehave.
std::optional<RadioImage> loadCheckedChannels(const CliCommandLine& line, const std::string& file,
                                              const LanguageTexts& texts, std::ostream& err) {
    // --force is passed on here, so it loosens only the check of the file's contents. The band of
    // the radio is a separate matter, under --force-band.
    return loadCheckedImage(file, texts, "write", line.isSet("force"), err);
}

// Checked channels and a plan: of the three commands here, only write lays the file's contents
// over the memory read from the radio.
int writeCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    return writeFileCommand("write", line, err, loadCheckedChannels, true);
}

// The stored image without a plan, so its blocks are sent as they are and not merged with the
// radio's memory.
int restoreCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    // ImageLoader is a plain function pointer, so this lambda may not capture anything; that is
    // why the command name is written out again inside it.
    return writeFileCommand(
        "restore", line, err,
        [](const CliCommandLine&, const std::string& file, const LanguageTexts&, std::ostream& err) {
            return loadStoredImage(file, "restore", err);
        },
        false);
}

// Reads the note of an unfinished write, loads the backup it names and sends it through the same
// safe write as the other commands. That write is noted in its turn, so a recover that is itself
// cut short can be run again.
int recoverCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    const CliEnvironment environment("recover", err);
    const UnfinishedWriteStore unfinished(environment.locations().unfinishedWriteFile);
    const std::optional<UnfinishedWrite> entry = unfinished.load();
    const LanguageTexts& texts = environment.texts();
    // Nothing to put back is a normal outcome and gives success, so recover can be run just to
    // make sure.
    if (!entry) {
        err << texts.text("MsgNothingUnfinished") << std::endl;
        return kExitSuccess;
    }
    // A write made with --no-backup leaves nothing to restore. The user is told the port and the
    // start, and the note is removed so that it is not reported again; the status is still
    // failure, because the memory was not put back.
    if (entry->backup.empty()) {
        err << fillPlaceholders(texts.text("MsgUnfinishedNoBackup"), {entry->port, entry->started})
            << std::endl;
        unfinished.clear();
        return kExitFailure;
    }
    TerminalSession session = radioSession(line, environment, err);
    if (!startTrace(line, session)) {
        return kExitFailure;
    }
    const std::optional<RadioImage> image = loadStoredImage(entry->backup.string(), "recover", err);
    // The note stays in place on this way out, so recover can be tried again once the backup can
    // be read.
    if (!image) {
        return kExitFailure;
    }
    // An explicit --port wins over the noted one, for a device that has come back under another
    // name. The plan is off, as the backup is a full memory and not a set of channels.
    return runSafeWrite(line, environment, session, *image, line.value("port").value_or(entry->port),
                        entry->backup, false, err);
}

// Shared by write and restore. Without the backup, the run's block count is that of the write
// alone: blocks 0..122, so 122 + 1 = 123.
constexpr CliOption kNoBackupOption{"no-backup", "", "",
                                    "write without reading the radio into a backup first"};
// Read in runSafeWrite, for write and restore alike.
constexpr CliOption kForceBandOption{"force-band", "", "",
                                     "write even when the radio is set for another band than the file"};
// Shared by write and restore; its long name is looked up as "verify" in runSafeWrite.
constexpr CliOption kVerifyOption{"verify", "", "",
                                  "read the radio back after writing and list what differs"};

// --force and --whole-image appear only here, because only write checks the channels and plans
// over the radio's memory.
constexpr CliOption kWriteOptions[] = {
    kPortOption,
    kNoBackupOption,
    kForceBandOption,
    {"force", "", "",
     "write even what would make the radio misbehave (frequencies out of band, unknown tones)"},
    kVerifyOption,
    kWholeImageOption,
    kQuietOption,
    kVerboseOption,
    kTraceOption,
};

// No --force, since restore makes no check that it could lift, and no --whole-image, since it
// sends the stored blocks as they are in any case.
constexpr CliOption kRestoreOptions[] = {
    kPortOption, kNoBackupOption, kForceBandOption, kVerifyOption, kQuietOption, kVerboseOption, kTraceOption,
};

// Has its own "port" entry instead of kPortOption, because here the port may be left out and is
// then taken from the note.
constexpr CliOption kRecoverOptions[] = {
    {"port", "", "DEVICE", "the serial device, when the radio is no longer where the write left it"},
    kQuietOption,
    kVerboseOption,
    kTraceOption,
};

} // namespace

// The details describe both forms of the write, planned and whole, and so depend on how
// runSafeWrite fills its options.
const CliCommand kWriteCommand{
    "write",
    "FILE",
    "write a channel data file into the radio (blocks 0..122)",
    kWriteOptions,
    writeCommand,
    "The radio is read first and its memory kept as a backup taken before a write (in the backups folder), "
    "so that the write can be undone with lowband-cli restore; the file's channels, settings, band and test "
    "frequencies then go over that memory and every other byte stays the radio's own (--whole-image sends "
    "the file's blocks 0..122 as they are, as does --no-backup). Channels the radio would not work with "
    "(frequencies outside the band, non-decimal digits, tones the tone list lacks, an unknown band code) are "
    "listed and nothing is written without --force. A radio set for another band than the channels is not "
    "written without --force-band. A write that stops part-way says how many of the 123 blocks the radio "
    "took and how to restore the backup. Ctrl-C stops at once."};

// Its operand is an ordinary channel data file, read by the same loadChannelFile as elsewhere, so
// any such file can be given and not only a backup.
const CliCommand kRestoreCommand{
    "restore",
    "BACKUP.dat",
    "write a backup into the radio exactly as it is stored (blocks 0..122)",
    kRestoreOptions,
    restoreCommand,
    "Every byte of blocks 0..122 goes to the radio as the file holds it, also those no screen shows and a "
    "memory with no channel. The band check and the backup of the radio's present memory come first, as "
    "for write."};

// Takes no operand: the file to restore comes from the note, and recoverCommand never looks at the
// operands.
const CliCommand kRecoverCommand{
    "recover",
    "",
    "put back the radio's memory from before a write that did not finish",
    kRecoverOptions,
    recoverCommand,
    "A write that began is noted in unfinished-write.ini ($XDG_STATE_HOME/lowband, or beside the program "
    "for a portable copy) until its end has been told. When the program died during the write, recover "
    "restores the backup taken before it, to the port the write used unless --port names another, and "
    "removes the note."};
} // namespace lowband
