// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommands.h"

#include "cli/AlignCommand.h"
#include "cli/DoctorCommand.h"
#include "cli/ExportCsvCommand.h"
#include "cli/ExportRawCommand.h"
#include "cli/FleetCommand.h"
#include "cli/ImportCsvCommand.h"
#include "cli/ImportJsonCommand.h"
#include "cli/ImportRawCommand.h"
#include "cli/PortsCommand.h"
#include "cli/PrintCommand.h"
#include "cli/ReadCommand.h"
#include "cli/ServiceCommand.h"
#include "cli/SetCommand.h"
#include "cli/ShowCommand.h"
#include "cli/VerifyCommand.h"
#include "cli/WriteCommand.h"

#include <algorithm>
#include <iterator>

namespace lowband {
namespace {

// A new subcommand is its own file and one line here (and a section in
// packaging/man/lowband-cli.1.in). Pointers: the commands are constants of
// their own files.
const CliCommand* const kCommands[] = {
    &kShowCommand,      &kSetCommand,       &kImportRawCommand,  &kExportRawCommand,
    &kExportCsvCommand, &kImportCsvCommand, &kImportJsonCommand, &kPrintCommand,
    &kReadCommand,      &kWriteCommand,     &kRestoreCommand,    &kRecoverCommand,
    &kVerifyCommand,    &kDiffCommand,      &kPortsCommand,      &kDoctorCommand,
    &kAlignCommand,     &kServiceCommand,   &kFleetCommand,
};

} // namespace

std::span<const CliCommand* const> cliCommands() {
    return kCommands;
}

const CliCommand* findCliCommand(std::string_view name) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const CliCommand* command) { return command->name == name; });
    return found == std::end(kCommands) ? nullptr : *found;
}

} // namespace lowband
