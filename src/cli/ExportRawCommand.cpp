#include "cli/ExportRawCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
#include "files/ChannelDataFile.h"

#include <ostream>

namespace lowband {

int exportRawCommand(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    const auto files = parseInputAndOutput(args, "export-raw", "FILE -o RAW", err);
    if (!files) {
        return kExitUsage;
    }
    try {
        ChannelDataFile::saveRaw(files->output, ChannelDataFile::load(files->input));
    } catch (const DataFileError& error) {
        err << "lowband-cli export-raw: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace lowband
