#include "cli/ImportJsonCommand.h"

#include "cli/ChannelJsonText.h"
#include "cli/CliCommand.h"
#include "cli/ImportArguments.h"
#include "files/ChannelDataFile.h"
#include "files/ChannelListText.h"
#include "files/FreshImage.h"
#include "radio/Bands.h"

#include <ostream>

namespace lowband {

const char* const kImportJsonCommandDetails =
    "\nThe values are taken in the form show --json writes them and stored as opening a file with them\n"
    "would show them; what the document leaves out comes from the base.\n"
    "  --base FILE  the image the document is stored into (default: a new image of the document's band)\n";

int importJsonCommand(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    const auto parsed =
        parseImportArguments(args, "import-json", "IN.json -o FILE [--base FILE]", false, err);
    if (!parsed) {
        return kExitUsage;
    }
    try {
        const ChannelJsonRead read = readChannelJsonText(readChannelListText(parsed->input));
        std::vector<std::string> problems = read.problems;
        if (problems.empty()) {
            const int band = read.json.bandCode ? bandIndexFromCode(*read.json.bandCode).value_or(0) : 0;
            const RadioImage base = parsed->base ? ChannelDataFile::load(*parsed->base) : freshImage(band);
            const ChannelJsonImport stored = imageFromChannelJson(read.json, base);
            problems = stored.problems;
            if (problems.empty()) {
                ChannelDataFile::save(parsed->output, stored.image);
                return kExitSuccess;
            }
        }
        for (const std::string& problem : problems) {
            err << "lowband-cli import-json: \"" << parsed->input << "\": " << problem << "\n";
        }
        err << "lowband-cli import-json: \"" << parsed->output << "\" not written\n";
    } catch (const DataFileError& error) {
        err << "lowband-cli import-json: " << error.what() << "\n";
    }
    return kExitFailure;
}

} // namespace lowband
