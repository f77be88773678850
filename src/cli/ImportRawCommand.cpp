#include "cli/ImportRawCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
#include "files/ChannelDataFile.h"

#include <ostream>

namespace lowband {

int importRawCommand(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    const auto files = parseInputAndOutput(args, "import-raw", "RAW -o FILE", err);
    if (!files) {
        return kExitUsage;
    }
    try {
        ChannelDataFile::save(files->output, ChannelDataFile::loadRaw(files->input));
    } catch (const DataFileError& error) {
        err << "lowband-cli import-raw: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace lowband
