// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VerifyCommand.h"

#include "cli/CliFiles.h"
#include "cli/RadioSession.h"
#include "cli/ReadCommand.h"
#include "cli/WrittenImage.h"
#include "files/DataFileError.h"
#include "link/ImageDifferences.h"
#include "link/ReadExchange.h"
#include "link/TerminalExchangeListener.h"
#include "link/posix/TerminalSession.h"

#include <ostream>

namespace lowband {

namespace {

// As diff(1): 0 the same, 1 they differ, 2 the comparison could not be made.
constexpr int kExitDiffer = 1;
// Returned wherever no comparison took place, so that a script never takes a failed read for a
// difference.
constexpr int kExitTrouble = 2;

// Loads the file, reads the radio's whole memory, keeps it as a backup and then compares the two.
// Every way out before the comparison returns kExitTrouble.
int verifyCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    const CliEnvironment environment("verify", err);
    TerminalSession session = radioSession(line, environment, err);
    if (!startTrace(line, session)) {
        return kExitTrouble;
    }
    // Loaded before the exchange starts, so a file that cannot be used is told without waiting for
    // the radio.
    const std::optional<RadioImage> expected =
        loadWrittenImage(line.operands()[0], session.texts(), "verify", err);
    if (!expected) {
        return kExitTrouble;
    }
    RadioImage radio;
    // Declared outside the callbacks because three places share it: the first callback creates it
    // once run() supplies the listener, the last one cancels it, and keepReadBackup asks it for
    // the identification afterwards.
    std::unique_ptr<ReadExchange> read;
    const bool ok = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), radio, listener);
            return read->start(session.device(*line.value("port")), error);
        },
        RadioImage::kBlockCount, [&] { read->cancel(); });
    if (!ok) {
        // The status is passed explicitly, because in this command 1 would mean that the two
        // differ.
        return failedRunStatus(session, kExitTrouble);
    }
    // Done before the comparison, so the memory read is kept whether or not it matches.
    keepReadBackup(line, environment, radio, read->identification(), err);
    const std::vector<ImageDifference> differences = imageDifferences(*expected, radio);
    printDifferences(session.texts(), differences, "MsgVerifyMatch", "MsgVerifyDiffers", out);
    // The alignment never leaves the tool: it is told, and decides nothing.
    if (const auto alignment = imageDifferences(*expected, radio, ImageArea::Alignment); !alignment.empty()) {
        printDifferences(session.texts(), alignment, "", "MsgAlignmentDiffers", out);
    }
    // Only the first list decides. With no difference there but two alignment values that differ,
    // both are printed and the status is still 0.
    return differences.empty() ? kExitSuccess : kExitDiffer;
}

// Needs no radio: both operands are loaded as files and compared. If the first cannot be read, the
// second is not tried.
int diffCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    RadioImage first;
    RadioImage second;
    try {
        first = loadChannelFile(line.operands()[0]);
        second = loadChannelFile(line.operands()[1]);
    } catch (const DataFileError& e) {
        err << "lowband-cli diff: " << e.what() << std::endl;
        return kExitTrouble;
    }
    const CliEnvironment environment("diff", err);
    // ImageArea::Whole takes in the alignment too, so unlike in verify a differing alignment value
    // counts here and gives status 1.
    const std::vector<ImageDifference> differences = imageDifferences(first, second, ImageArea::Whole);
    printDifferences(environment.texts(), differences, "MsgFilesMatch", "MsgFilesDiffer", out);
    return differences.empty() ? kExitSuccess : kExitDiffer;
}

// The block range, the exit statuses and the backup described here restate what verifyCommand
// does, so a change there has to be carried over by hand.
constexpr const char* kVerifyDetails =
    "Blocks 0..122 (what a write sends) are compared; differences are listed by what they mean (channel N "
    "receive frequency, squelch, band, test channel N, other bytes by address), each with its bytes in "
    "hexadecimal: the file's, then the radio's. An alignment of the radio that differs from the file's is "
    "told as well, by adjustment, and does not count. Exit status 0 when they match, 1 when they differ, 2 "
    "when the file or the radio could not be read. The memory read is kept as a backup unless --no-backup.";

// States the wider comparison of diff, which includes the alignment values, and the same three
// exit statuses as verify.
constexpr const char* kDiffDetails =
    "All 1024 bytes are compared; differences are listed by what they mean (channel N receive frequency, "
    "squelch, band, test channel N, alignment values by adjustment, other bytes by address), each with its "
    "bytes: the first file's, then the other's. Exit status 0 when the files are the same, 1 when they "
    "differ, 2 when one cannot be read.";

// --no-backup here concerns the copy of the memory just read, not a backup before a write; verify
// sends no image to the radio.
constexpr CliOption kVerifyOptions[] = {kPortOption, kNoReadBackupOption, kQuietOption, kVerboseOption,
                                        kTraceOption};

} // namespace

// verifyCommand takes operand 0 as the file and dereferences --port unchecked, so it relies on the
// parser having insisted on both.
const CliCommand kVerifyCommand{"verify",       "FILE",        "compare the radio with a channel data file",
                                kVerifyOptions, verifyCommand, kVerifyDetails};

// The two names in the operand text are the operands that diffCommand takes by index. The empty
// braces mean that diff has no options of its own.
const CliCommand kDiffCommand{
    "diff", "A.dat B.dat", "compare two channel data files by what their bytes mean",
    {},     diffCommand,   kDiffDetails};

} // namespace lowband
