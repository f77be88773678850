#pragma once

#include "cli/CliCommandLine.h"
#include "cli/CliEnvironment.h"
#include "link/qt/TerminalSession.h"

#include <ostream>
#include <unistd.h>

namespace lowband {

// The session of a command that talks to the radio: the environment's texts
// and ports, progress as -q and standard error want it, frames traced with -v.
inline TerminalSession radioSession(const CliCommandLine& line, const CliEnvironment& environment,
                                    std::ostream& err) {
    return TerminalSession(err, environment.texts(), environment.ports(),
                           TerminalSession::progressStyle(line.isSet(kQuietOption.longName), STDERR_FILENO),
                           line.isSet(kVerboseOption.longName));
}

} // namespace lowband
