// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportRawCommand.h"

#include "cli/CliCommandLine.h"
#include "cli/CliFiles.h"
#include "files/ChannelDataFile.h"

#include <ostream>

namespace lowband {

namespace {

// Loads a raw dump and saves it as a channel data file in one expression; the load finishes before
// the save starts, so a dump that cannot be loaded leaves the output untouched, and a
// DataFileError from either step is reported the same way.
int importRawCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    try {
        saveChannelFile(*line.value("output"), loadRawDump(line.operands()[0]));
    } catch (const DataFileError& error) {
        err << "lowband-cli import-raw: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

constexpr CliOption kImportRawOptions[] = {
    {"output", "o", "FILE", "the channel data file to write", true},
};

} // namespace

const CliCommand kImportRawCommand{"import-raw", "RAW",
                                   "wrap a raw 1024-byte memory dump into a channel data file",
                                   kImportRawOptions, importRawCommand};

} // namespace lowband
