// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportRawCommand.h"

#include "cli/CliCommandLine.h"
#include "cli/CliFiles.h"
#include "files/ChannelDataFile.h"

#include <ostream>

namespace lowband {

namespace {

// Loads the channel file and saves its memory as a raw dump. The load is an argument of the save,
// so it finishes first, and if it throws, the output is never touched.
int exportRawCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    try {
        saveRawDump(*line.value("output"), loadChannelFile(line.operands()[0]));
    } catch (const DataFileError& error) {
        err << "lowband-cli export-raw: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

// Required, since the command dereferences the value unchecked.
constexpr CliOption kExportRawOptions[] = {
    {"output", "o", "RAW", "the raw dump to write", true},
};

} // namespace

const CliCommand kExportRawCommand{"export-raw", "FILE",
                                   "take the raw 1024-byte memory dump out of a channel data file",
                                   kExportRawOptions, exportRawCommand};

} // namespace lowband
