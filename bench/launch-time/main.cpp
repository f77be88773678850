// SPDX-License-Identifier: GPL-3.0-or-later
// Launch to the main window on the screen: this program starts itself again
// and again as the desktop tool starts (a QApplication, the composition root,
// the window shown), and takes the time from the start of each process to the
// window's first exposure; it prints every run and the median. Run it twice:
// the first pass warms the file cache. Under a real display it measures what
// a user waits for; under QT_QPA_PLATFORM=offscreen, the program's own part.
#include "app/qt/DesktopApplication.h"
#include "app/qt/MainWindow.h"
#include "app/qt/QtPrompts.h"
#include "settings/AppLocations.h"
#include "settings/LanguageSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr const char* kOnce = "--once";

// Says "shown" on stdout once the window is exposed, and ends the run.
class ExposeWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            std::puts("shown");
            std::fflush(stdout);
            QCoreApplication::quit();
        }
        return false;
    }
};

int runOnce(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    lowband::QtPrompts prompts;
    lowband::DesktopApplication program(
        prompts, lowband::LanguageSetup(lowband::AppLocations::forProgramInEnvironment(programDir),
                                        lowband::LanguageSetup::messagesLocaleFromEnvironment()));
    lowband::MainWindow& form = program.window();
    prompts.setParent(&form);
    form.winId(); // the native window exists, to be watched
    ExposeWatch watch;
    form.windowHandle()->installEventFilter(&watch);
    form.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == kOnce) {
        return runOnce(argc, argv);
    }
    QCoreApplication app(argc, argv);
    // A home of its own: the runs neither read nor change the user's setup.ini.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    environment.insert("XDG_DATA_HOME", home.path() + "/data");
    environment.insert("XDG_STATE_HOME", home.path() + "/state");
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {kOnce});
        while (!child.canReadLine() && child.waitForReadyRead(10000)) {
        }
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!child.readLine().startsWith("shown")) {
            std::fprintf(stderr, "launch-time: run %d never showed the window\n", run + 1);
            return 1;
        }
        child.waitForFinished(5000);
        times.push_back(ms);
        std::printf("run %2d: %7.1f ms\n", run + 1, ms);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("launch to the main window shown, median of %d: %.1f ms (min %.1f, max %.1f)\n", kRuns,
                sorted[sorted.size() / 2], sorted.front(), sorted.back());
    return 0;
}
