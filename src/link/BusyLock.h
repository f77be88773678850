// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lowband {

// What a running exchange keeps the user from touching.
enum class BusyScope {
    Transfer, // a read or write: tool bar, both groups, the grid and the menus
    TestMode, // test mode: the tool bar
};

class BusyLock {
public:
    virtual ~BusyLock() = default;

    virtual void lock(BusyScope scope) = 0;
    virtual void release(BusyScope scope) = 0;
};

} // namespace lowband
