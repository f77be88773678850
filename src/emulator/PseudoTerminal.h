// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace lowband {

// A pseudo-terminal pair in raw mode. The emulator talks on the master; the
// slave is the "serial port" the tool opens. The emulator keeps a descriptor of
// the slave open itself, so that the tool opening and closing the port never
// hangs up the master.
class PseudoTerminal {
public:
    // Throws std::system_error saying which step failed.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Bytes written to the master that the far end has not read yet.
    std::size_t unreadBySlave() const;
    // Drops bytes the far end never read (left over from an earlier session).
    void discardUnread() const;

    // Closes both ends: the far end sees a hang-up.
    void close();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace lowband
