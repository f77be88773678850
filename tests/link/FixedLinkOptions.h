// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/LinkOptions.h"

namespace lowband::testing {

// The two write options as fields.
struct FixedLinkOptions : LinkOptions {
    bool backup = true;
    bool verify = false;
    bool backupBeforeWrite() const override { return backup; }
    bool verifyAfterWrite() const override { return verify; }
};

} // namespace lowband::testing
