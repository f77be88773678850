// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>

namespace lowband {

// Makes `parser` take the options every Qt program takes (-platform, -style,
// -geometry, -reverse and the like, with one dash or two) without listing
// them in --help: QApplication acts on them itself.
void addQtStandardOptions(QCommandLineParser& parser);

} // namespace lowband
