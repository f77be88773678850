// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lowband {

// How many polls the test-mode entry waits for each reply.
class PollLimit {
public:
    virtual ~PollLimit() = default;

    virtual int pollLimit() const = 0;
};

} // namespace lowband
