// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/FileTraceSink.h"

#include "settings/FileError.h"

namespace lowband {

// Passes trace lines to the writer until the first failure or the call of finish, and drops those
// that come after. A FileError is kept in failure_ instead of reaching the caller.
void FileTraceSink::traceLine(const TraceLine& line) {
    if (failure_ || finished_) {
        return;
    }
    try {
        writer_.write(formatTraceLine(line, true) + "\n");
    } catch (const FileError& error) {
        failure_ = error.what();
    }
}

bool FileTraceSink::finish() {
    if (!failure_ && !finished_) {
        // Set before the commit, so a second call does not commit again.
        finished_ = true;
        try {
            writer_.commit();
        } catch (const FileError& error) {
            failure_ = error.what();
        }
    }
    return !failure_;
}

} // namespace lowband
