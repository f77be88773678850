// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/PlatformStartWatch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace lowband {

namespace {

// Holds back Qt's messages while a PlatformStartWatch lives and prints them when it ends. Qt takes
// a plain function as message handler, so the handler and the watch share their state through one
// static HeldMessages. That store and the saved previous handler mean watches must not overlap. A
// fatal message ends the process inside the handler.
constexpr int kExitFailure = 1;

struct HeldMessages {
    QStringList formatted; // as Qt would have printed them
    QString firstWarning;  // of the platform plugin
};

HeldMessages& held() {
    static HeldMessages messages;
    return messages;
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const QString cause = held().firstWarning.trimmed();
        std::fprintf(stderr, "lowband: no display to show the window on%s\n",
                     cause.isEmpty() ? "" : qPrintable(" (" + cause + ")"));
        // Ends the process without running destructors, so the held lines are not printed after
        // the one-line message, and control does not return to Qt, which would abort.
        std::_Exit(kExitFailure);
    }
    // The platform plugin's own warning says why; others (QStandardPaths) do not.
    if (type == QtWarningMsg && held().firstWarning.isEmpty() && context.category != nullptr &&
        QByteArray(context.category).startsWith("qt.qpa")) {
        held().firstWarning = message;
    }
    held().formatted << qFormatLogMessage(type, context, message);
}

} // namespace

PlatformStartWatch::PlatformStartWatch() : previous_(qInstallMessageHandler(holdMessage)) {}

PlatformStartWatch::~PlatformStartWatch() {
    // The former handler goes back first, so messages that arrive from here on no longer land in
    // the list being printed.
    qInstallMessageHandler(previous_);
    for (const QString& line : std::as_const(held().formatted)) {
        std::fprintf(stderr, "%s\n", qPrintable(line));
    }
    held() = {};
}

} // namespace lowband
