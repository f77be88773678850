// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortsCommand.h"

#include "cli/CliEnvironment.h"
#include "link/PortList.h"
#include "link/SerialPortScan.h"

#include <ostream>

namespace lowband {

namespace {

// Prints one label per line for the entries built from the environment's port settings and the
// serial ports detected, then flushes once; with no entries it prints nothing and still succeeds.
int portsCommand(const CliCommandLine&, std::ostream& out, std::ostream& err) {
    const CliEnvironment environment("ports", err);
    for (const PortEntry& entry : portEntries(environment.ports(), detectedSerialPorts(SystemRoot()))) {
        out << entry.label << '\n';
    }
    out << std::flush;
    return kExitSuccess;
}

} // namespace

const CliCommand kPortsCommand{"ports", "", "list the serial ports the Port menu offers", {}, portsCommand};

} // namespace lowband
