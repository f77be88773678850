// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintJob.h"

#include <optional>
#include <string>

namespace lowband {

// The pages `layout` draws, as a PDF file at `path` (".pdf" added when it has
// no extension), drawn into the safe writer's temporary so that only a
// finished PDF replaces an old file. The reason when it fails.
std::optional<std::string> exportPdf(const std::string& path, const PageLayout& layout,
                                     const LanguageTexts& texts);

} // namespace lowband
