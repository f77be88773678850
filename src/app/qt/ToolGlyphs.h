// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace lowband {

// The eight 16 × 16 glyphs of the tool bar (ImageList1), in glyph-index order.
enum class ToolGlyph { New, Open, Save, Print, Read, Write, Test, About };

// The desktop theme's icon where the theme has one, else a glyph drawn here.
class ToolGlyphs {
public:
    static QIcon icon(ToolGlyph glyph);
    static QPixmap drawn(ToolGlyph glyph);
};

} // namespace lowband
