// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace lowband {

// The pictures of the tool bar's commands.
enum class ToolIcon { New, Open, Save, Print, Read, Write, Test, About };

// The desktop theme's icon where the theme names one for the command, else
// the program's own picture from its resources.
QIcon toolIcon(ToolIcon tool);

} // namespace lowband
