// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PdfCanvasLibrary.h"

#include <filesystem>

namespace lowband {

// The printing library of the commands that draw, opened on their first use
// and kept loaded: from beside the program (a build tree), else from the
// installation's library folder relative to the program's, so that a moved
// installation finds its own. Throws std::runtime_error naming each file
// tried and why it could not be opened.
const PdfCanvasLibrary& printingLibrary(const std::filesystem::path& programDir);

} // namespace lowband
