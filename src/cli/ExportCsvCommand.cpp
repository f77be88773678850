#include "cli/ExportCsvCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
#include "files/ChannelDataFile.h"
#include "files/ChirpCsv.h"

#include <ostream>

namespace lowband {

int exportCsvCommand(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    const auto files = parseInputAndOutput(args, "export-csv", "FILE -o OUT.csv", err);
    if (!files) {
        return kExitUsage;
    }
    try {
        const ChirpCsvExport exported = exportChirpCsv(ChannelDataFile::load(files->input));
        writeFileAtomically(
            files->output,
            std::span(reinterpret_cast<const std::uint8_t*>(exported.text.data()), exported.text.size()));
        for (const std::string& channel : exported.notExported) {
            err << "lowband-cli export-csv: \"" << files->input << "\" " << channel << "\n";
        }
    } catch (const DataFileError& error) {
        err << "lowband-cli export-csv: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace lowband
