// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommandLine.h"
#include "cli/CliEnvironment.h"
#include "link/posix/TerminalSession.h"

#include <ostream>
#include <unistd.h>

namespace lowband {

// The session of a command that talks to the radio: the environment's texts
// and ports, progress as -q and standard error want it, frames traced with -v
// (and with --trace, see startTrace).
inline TerminalSession radioSession(const CliCommandLine& line, const CliEnvironment& environment,
                                    std::ostream& err) {
    return TerminalSession(err, "lowband-cli " + environment.command() + ": ", environment.texts(),
                           environment.ports(),
                           TerminalSession::progressStyle(line.isSet(kQuietOption.longName), STDERR_FILENO),
                           line.isSet(kVerboseOption.longName));
}

// The exit status of a run that did not succeed: 128 and the signal's number
// for one a signal stopped, as shells report such an end.
inline int failedRunStatus(const TerminalSession& session, int otherwise = kExitFailure) {
    return session.stoppedBy() != 0 ? kSignalStatusBase + session.stoppedBy() : otherwise;
}

// The frames also go into the --trace file, when one is given. False, after
// saying why, when it cannot be written.
inline bool startTrace(const CliCommandLine& line, TerminalSession& session) {
    const std::optional<std::string> file = line.value(kTraceOption.longName);
    return !file || session.traceTo(*file);
}

} // namespace lowband
