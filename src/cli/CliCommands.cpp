#include "cli/CliCommands.h"

#include "cli/AlignCommand.h"
#include "cli/ExportCsvCommand.h"
#include "cli/ExportRawCommand.h"
#include "cli/ImportCsvCommand.h"
#include "cli/ImportJsonCommand.h"
#include "cli/ImportRawCommand.h"
#include "cli/PrintCommand.h"
#include "cli/ReadCommand.h"
#include "cli/SetCommand.h"
#include "cli/ShowCommand.h"
#include "cli/WriteCommand.h"

#include <algorithm>
#include <array>

namespace lowband {
namespace {

// A new subcommand is its own file and one line here.
const std::array kCommands = {
    CliCommand{"show", "FILE [--json] [--language NAME]",
               "print the band, channels and settings of a channel data file", showCommand,
               kShowCommandDetails},
    CliCommand{"set", "FILE [--new] [EDITS...]", "edit a channel data file with the channel table's rules",
               setCommand, kSetCommandDetails},
    CliCommand{"import-raw", "RAW -o FILE", "wrap a raw 1024-byte memory dump into a channel data file",
               importRawCommand},
    CliCommand{"export-raw", "FILE -o RAW", "take the raw 1024-byte memory dump out of a channel data file",
               exportRawCommand},
    CliCommand{"export-csv", "FILE -o OUT.csv", "write the channels of a channel data file as a CHIRP CSV",
               exportCsvCommand},
    CliCommand{"import-csv", "IN.csv -o FILE [--base FILE] [--band B]",
               "make a channel data file from a CHIRP CSV, with the channel table's rules", importCsvCommand,
               kImportCsvCommandDetails},
    CliCommand{"import-json", "IN.json -o FILE [--base FILE]",
               "make a channel data file from the channel document of show --json", importJsonCommand,
               kImportJsonCommandDetails},
    CliCommand{"print", "FILE --pdf OUT.pdf [--dpi N] [--language NAME]", "print the channel list into a PDF",
               printCommand, kPrintCommandDetails},
    CliCommand{"read", "--port DEVICE -o FILE", "read the radio into a channel data file", readCommand},
    CliCommand{"write", "--port DEVICE FILE", "write a channel data file into the radio (blocks 0..122)",
               writeCommand},
    CliCommand{"align", "--port DEVICE --item K [--channel N] [--tone T] [--show | --value W | --step S]",
               "step an alignment value of the radio in test mode and store it", alignCommand,
               kAlignCommandDetails},
};

} // namespace

std::span<const CliCommand> cliCommands() {
    return kCommands;
}

const CliCommand* findCliCommand(std::string_view name) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [&](const CliCommand& command) { return command.name == name; });
    return found == kCommands.end() ? nullptr : &*found;
}

} // namespace lowband
