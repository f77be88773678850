// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportCsvCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommandLine.h"
#include "cli/CliFiles.h"
#include "cli/ImportArguments.h"
#include "files/ChannelDataFile.h"
#include "files/ChirpCsv.h"
#include "files/FreshImage.h"
#include "settings/LanguageTexts.h"

#include <ostream>

namespace lowband {

namespace {

// Makes a channel data file from CSV text. The list is read, laid over a base image and saved only
// if at least one channel came through. Skipped rows and notes are told on err without failing the
// run, and the closing count goes to out. An error from the files or from the CSV reader ends the
// command with a failure status.
int importCsvCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    const ImportArguments parsed = importArguments(line);
    try {
        const std::string text = readChannelListInput(parsed.input);
        // Without --base, the band chooses the new image, band 0 when none is given. With --base
        // it plays no part here.
        const RadioImage base =
            parsed.base ? loadChannelFile(*parsed.base) : freshImage(parsed.band.value_or(0));
        // The band is passed on as an optional, so the import can tell "not given" from band 0.
        const ChirpCsvImageImport imported = importChirpCsv(text, base, parsed.band);
        for (const CsvRowProblem& problem : imported.report.skipped) {
            err << "lowband-cli import-csv: \"" << parsed.input << "\" " << englishText(problem.message())
                << "; skipped\n";
        }
        for (const TextMessage& note : imported.report.notes) {
            err << "lowband-cli import-csv: note: " << englishText(note) << "\n";
        }
        // Checked after the skipped rows are listed, so the reasons are already on err. Returning
        // before the save leaves an existing output as it was.
        if (imported.report.importedChannels.empty()) {
            err << "lowband-cli import-csv: no row of \"" << parsed.input << "\" could be imported; \""
                << parsed.output << "\" not written\n";
            return kExitFailure;
        }
        saveChannelFile(parsed.output, imported.image);
        out << "imported " << imported.report.importedChannels.size() << " channel(s) into \""
            << parsed.output << "\", skipped " << imported.report.skipped.size() << " row(s)\n";
    } catch (const DataFileError& error) {
        // This text is printed as it stands, while the CSV error below gets the input's name put
        // in front.
        err << "lowband-cli import-csv: " << error.what() << "\n";
        return kExitFailure;
    } catch (const ChirpCsvError& error) {
        err << "lowband-cli import-csv: \"" << parsed.input << "\": " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

constexpr CliOption kImportCsvOptions[] = {
    {"output", "o", "FILE", "the channel data file to write", true},
    {"base", "", "FILE", "settings, test frequencies and alignment values from FILE (default: a new image)"},
    {"band", "", "M1..M6", "the band the channels must fit (default: the base's, else M1)", false,
     checkBandName},
};

} // namespace

const CliCommand kImportCsvCommand{
    "import-csv",
    "IN.csv",
    "make a channel data file from a CHIRP CSV, with the channel table's rules",
    kImportCsvOptions,
    importCsvCommand,
    "Every value is taken as typing it into the channel table takes it (snapped to the raster, one of the "
    "tone choices). A row whose frequency lies outside the band, or that the table cannot take, is skipped "
    "and listed; so is a Location outside 1..16. Channels no row names are empty."};

} // namespace lowband
