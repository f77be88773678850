// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>

namespace lowband::testing {

// One failed read the next read() on a descriptor suffers, whoever calls it:
// this program defines read() itself, so Qt's serial port reads through it.
struct ReadFault {
    int result = -1; // what read() returns: -1, or 0 for an end of file
    int error = 0;   // errno set with a -1 result; an end of file leaves errno alone
};

// The next read() on `descriptor` fails once as `fault` says.
void failNextRead(int descriptor, ReadFault fault);
// How many armed faults a read() has suffered.
int readFaultsTaken();

} // namespace lowband::testing
