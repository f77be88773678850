// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportCsvCommand.h"

#include "cli/CliCommandLine.h"
#include "cli/CliFiles.h"
#include "files/ChannelDataFile.h"
#include "files/ChirpCsv.h"
#include "settings/LanguageTexts.h"

#include <ostream>

namespace lowband {

namespace {

// Converts a channel data file to CSV text in memory, saves it, then lists the channels left out.
// Loading and converting come before the output is opened, so a bad input leaves an existing CSV
// as it was. Channels left out do not change the exit status.
int exportCsvCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    const std::string& input = line.operands()[0];
    const std::string output = *line.value("output");
    try {
        const ChirpCsvExport exported = exportChirpCsv(loadChannelFile(input));
        saveText(output, exported.text);
        for (const TextMessage& channel : exported.notExported) {
            err << "lowband-cli export-csv: \"" << input << "\" " << englishText(channel) << "\n";
        }
    } catch (const DataFileError& error) {
        err << "lowband-cli export-csv: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

// `true` marks the option as required; the command dereferences its value without a test.
constexpr CliOption kExportCsvOptions[] = {
    {"output", "o", "OUT.csv", "the CSV to write", true},
};

} // namespace

const CliCommand kExportCsvCommand{"export-csv", "FILE",
                                   "write the channels of a channel data file as a CHIRP CSV",
                                   kExportCsvOptions, exportCsvCommand};

} // namespace lowband
