// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <sys/types.h>

namespace lowband {

// What a file's mode says it is, for messages: "a folder", "a FIFO",
// "a character device", "a block device", "a socket", "a regular file".
TextMessage describeFileKind(mode_t mode);

} // namespace lowband
