// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtStandardOptions.h"

#include "settings/UnknownOption.h"

#include <algorithm>

namespace lowband {

namespace {

// QGuiApplication's, QApplication's and the X11 platform's, as Qt documents them.
constexpr const char* kValueOptions[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",
    "session",       "display",
    "geometry",      "style",
    "stylesheet",    "name",
    "title",
};
constexpr const char* kSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

void addQtStandardOptions(QCommandLineParser& parser) {
    // Qt's own options are words after one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The value name decides the kind of option: with "VALUE" the parser expects a value after the
    // option, with an empty name it takes a plain switch.
    auto add = [&parser](const char* name, const QString& valueName) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), valueName);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char* name : kValueOptions) {
        add(name, QStringLiteral("VALUE"));
    }
    for (const char* name : kSwitches) {
        add(name, QString());
    }
}

// Looks up the first unknown name among the arguments to recover how it was typed. The parser
// reports "foo" for "--foo=3"; cutting at "=" gives "--foo", which ends with "-foo", so the text
// names "--foo". One dash matches the same way.
QString commandLineFault(const QCommandLineParser& parser, const QStringList& arguments) {
    const QStringList unknown = parser.unknownOptionNames();
    const auto given = std::find_if(arguments.begin(), arguments.end(), [&](const QString& argument) {
        return !unknown.isEmpty() && argument.startsWith('-') &&
               argument.section('=', 0, 0).endsWith("-" + unknown.first());
    });
    // With no unknown option the fault is of another kind, such as a missing value, and the
    // parser's own text describes it.
    if (given == arguments.end()) {
        return parser.errorText();
    }
    return QString::fromStdString(unknownOptionText(given->section('=', 0, 0).toStdString())) + ".";
}

} // namespace lowband
