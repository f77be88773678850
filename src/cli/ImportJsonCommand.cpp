// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportJsonCommand.h"

#include "cli/ChannelJsonText.h"
#include "cli/CliCommandLine.h"
#include "cli/CliFiles.h"
#include "cli/ImportArguments.h"
#include "files/ChannelDataFile.h"
#include "files/FreshImage.h"
#include "radio/Bands.h"

#include <ostream>

namespace lowband {

namespace {

// Stores a channel document into a base image and saves it whole or not at all. Problems can come
// from two stages, reading the text and fitting the values into the image; the second runs only
// when the first found none, and any problem from either prevents the save. Success is returned
// only right after the save.
int importJsonCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    const ImportArguments parsed = importArguments(line);
    try {
        const ChannelJsonRead read = readChannelJsonText(readChannelListInput(parsed.input));
        std::vector<std::string> problems = read.problems;
        if (problems.empty()) {
            // A document without a band code, or with one that is not recognised, falls back to
            // band 0. The result matters only for a new image; with --base it goes unused.
            const int band = read.json.bandCode ? bandIndexFromCode(*read.json.bandCode).value_or(0) : 0;
            const RadioImage base = parsed.base ? loadChannelFile(*parsed.base) : freshImage(band);
            const ChannelJsonImport stored = imageFromChannelJson(read.json, base);
            // The list was empty up to here, so the loop below prints the problems of whichever
            // stage found them.
            problems = stored.problems;
            if (problems.empty()) {
                saveChannelFile(parsed.output, stored.image);
                return kExitSuccess;
            }
        }
        for (const std::string& problem : problems) {
            err << "lowband-cli import-json: \"" << parsed.input << "\": " << problem << "\n";
        }
        err << "lowband-cli import-json: \"" << parsed.output << "\" not written\n";
    } catch (const DataFileError& error) {
        err << "lowband-cli import-json: " << error.what() << "\n";
    }
    // Reached both after listed problems and after a file error.
    return kExitFailure;
}

constexpr CliOption kImportJsonOptions[] = {
    {"output", "o", "FILE", "the channel data file to write", true},
    {"base", "", "FILE",
     "the image the document is stored into (default: a new image of the document's band)"},
};

} // namespace

const CliCommand kImportJsonCommand{
    "import-json",
    "IN.json",
    "make a channel data file from the channel document of show --json",
    kImportJsonOptions,
    importJsonCommand,
    "The values are taken in the form show --json writes them and stored as opening a file with them would "
    "show them; what the document leaves out comes from the base."};

} // namespace lowband
