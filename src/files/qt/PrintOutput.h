// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintJob.h"
#include "settings/LanguageTexts.h"

#include <optional>
#include <string>

class QWidget;

namespace lowband {

// The pages of a drawing in a print preview window over `parent`.
void previewPages(QWidget* parent, const PageDrawing& drawing);

// The drawing as the PDF `path` ("<path>.pdf" when it has no extension),
// through the safe writer: only a finished printout replaces an old file.
// Returns why it failed, in the language of `texts`.
std::optional<std::string> savePdf(std::string path, const PageDrawing& drawing, const LanguageTexts& texts);

} // namespace lowband
