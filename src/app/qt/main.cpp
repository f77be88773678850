// SPDX-License-Identifier: GPL-3.0-or-later
// lowband: the desktop tool. The main window is made and shown at once; on the
// first start a splash shows while it is being made.
//
// "--grab FILE.png" (for documentation and reviews) saves a picture of the main
// window once it is on the screen, and quits.
#include "app/qt/DesktopApplication.h"
#include "app/qt/DesktopStyle.h"
#include "app/qt/MainWindow.h"
#include "app/qt/PlatformStartWatch.h"
#include "app/qt/QtPrompts.h"
#include "app/qt/QtStandardOptions.h"
#include "app/qt/SplashScreen.h"
#include "lowband/Version.h"
#include "settings/AppLocations.h"
#include "settings/LanguageSetup.h"
#include "settings/SafeFileWriter.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitUsage = 2;

constexpr const char* kHelp =
    "Usage: lowband [OPTION]... [FILE]\n"
    "The desktop tool of Lowband: reads, edits and writes the channels of a\n"
    "low-VHF FM handheld radio. FILE is a channel data file to open.\n\n"
    "Options:\n"
    "  --grab PICTURE.png  save a picture of the main window once it is shown, and\n"
    "                      quit\n"
    "  -h, --help          show this help\n"
    "  --version           show the version\n"
    "  Qt's own options (-platform, -style, -geometry, ...) are taken as well.\n\n"
    "Exit status: 0 success, 1 the work failed (a file, the device or the radio),\n"
    "2 wrong command line.\n";

struct DesktopCommandLine {
    std::optional<int> exitNow; // --help, --version or a wrong command line: no window
    QString grabFile;
    QString file;
};

// Read before any window system is reached, so that --help and --version work
// without a display.
DesktopCommandLine parseCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    const QCommandLineOption help({"h", "help"}, "");
    const QCommandLineOption version("version", "");
    const QCommandLineOption grab("grab", "", "PICTURE.png");
    parser.addOptions({help, version, grab});
    lowband::addQtStandardOptions(parser);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    DesktopCommandLine line;
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "lowband: %s See lowband --help.\n",
                     qPrintable(lowband::commandLineFault(parser, arguments)));
        line.exitNow = kExitUsage;
    } else if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "lowband: Unexpected \"%s\". See lowband --help.\n",
                     qPrintable(parser.positionalArguments().at(1)));
        line.exitNow = kExitUsage;
    } else if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        line.exitNow = kExitSuccess;
    } else if (parser.isSet(version)) {
        std::printf("lowband %s\n", lowband::kVersion);
        line.exitNow = kExitSuccess;
    }
    line.grabFile = parser.value(grab);
    line.file = parser.positionalArguments().value(0);
    return line;
}

} // namespace

int main(int argc, char** argv) {
    const DesktopCommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.exitNow) {
        return *commandLine.exitNow;
    }
    auto startWatch = std::make_unique<lowband::PlatformStartWatch>();
    QApplication app(argc, argv);
    startWatch.reset();
    QApplication::setApplicationName("lowband");
    QApplication::setApplicationVersion(lowband::kVersion);
    QGuiApplication::setDesktopFileName(lowband::kApplicationId);
    // The style the platform (or -style) chose, its dialog buttons without pictures.
    QApplication::setStyle(new lowband::DesktopStyle(QApplication::style()->name()));

    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    lowband::AppLocations locations = lowband::AppLocations::forProgramInEnvironment(programDir);
    // The splash only on the first start, while the window is being made: never a wait of its own.
    std::error_code unknown;
    std::optional<lowband::SplashScreen> splash;
    if (!std::filesystem::exists(locations.settingsFile, unknown)) {
        splash.emplace();
        splash->show();
        QCoreApplication::processEvents();
    }
    lowband::QtPrompts prompts;
    lowband::DesktopApplication program(
        prompts, lowband::LanguageSetup(std::move(locations),
                                        lowband::LanguageSetup::messagesLocaleFromEnvironment()));
    lowband::MainWindow& form = program.window();
    prompts.setParent(&form);
    prompts.useButtonTexts(&form.texts());
    prompts.useNoticeLine([&form](const QString& text) { form.showStatus(text); });
    form.show();
    if (splash) {
        splash->close();
    }

    // "lowband FILE.dat": the file is the document, once the window is up.
    if (!commandLine.file.isEmpty()) {
        const std::string file = commandLine.file.toStdString();
        QTimer::singleShot(0, &form, [&form, file] { form.openAtStartUp(file); });
    }
    if (!commandLine.grabFile.isEmpty()) {
        const QString file = commandLine.grabFile;
        QTimer::singleShot(500, &form, [&form, file] {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            try {
                if (!form.grab().save(&buffer, "PNG")) {
                    throw std::runtime_error("the picture could not be encoded");
                }
                lowband::SafeFileWriter::writeFile(QFile::encodeName(file).toStdString(),
                                                   std::string_view(png.constData(), png.size()));
            } catch (const std::exception& error) {
                qCritical("Cannot write %s: %s", qPrintable(file), error.what());
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
