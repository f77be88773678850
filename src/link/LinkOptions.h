// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lowband {

// The link's settings, asked at every write (setup.ini's [link] section in
// the window, the command line in lowband-cli).
class LinkOptions {
public:
    virtual ~LinkOptions() = default;

    // Read the radio into a backup before every write (on by default).
    virtual bool backupBeforeWrite() const = 0;
    // Read the radio back after every write and compare (off by default).
    virtual bool verifyAfterWrite() const = 0;
};

} // namespace lowband
