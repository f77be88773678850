// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>

namespace lowband {

// Makes `parser` take the options every Qt program takes (-platform, -style,
// -geometry, -reverse and the like, with one dash or two) without listing
// them in --help: QApplication acts on them itself.
void addQtStandardOptions(QCommandLineParser& parser);

// What is wrong when such a parser failed on `arguments`: an unknown option
// named as it was given (one dash or two, without its value), else Qt's text.
QString commandLineFault(const QCommandLineParser& parser, const QStringList& arguments);

} // namespace lowband
