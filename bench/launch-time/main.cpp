// SPDX-License-Identifier: GPL-3.0-or-later
// Launch to the main window on the screen: this program starts itself again
// and again as the desktop tool starts (a QApplication, the composition root,
// the window shown), and takes the time from the start of each process to the
// window's first exposure; it prints every run and the median. Run it twice:
// the first pass warms the file cache. Under a real display it measures what
// a user waits for; under QT_QPA_PLATFORM=offscreen, the program's own part.
// The runs take turns between a home whose setup.ini is the small one a first
// start writes and one whose setup.ini is just under 1 MiB, and the two medians
// are set side by side.
#include "app/qt/DesktopApplication.h"
#include "app/qt/MainWindow.h"
#include "app/qt/QtPrompts.h"
#include "settings/AppLocations.h"
#include "settings/LanguageSetup.h"

#include "support/LargeSetupFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15; // of each kind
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

// A home of its own: the runs neither read nor change the user's setup.ini.
QProcessEnvironment homeAt(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("XDG_STATE_HOME", home + "/state");
    return environment;
}

// The time from the start of the process to its window shown; negative when it never showed.
double launchOnce(const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {kOnce});
    while (!child.canReadLine() && child.waitForReadyRead(10000)) {
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const bool shown = child.readLine().startsWith("shown");
    child.waitForFinished(5000);
    return shown ? ms : -1;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == kOnce) {
        return runOnce(argc, argv);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir smallHome;
    QTemporaryDir largeHome;
    for (const QTemporaryDir* home : {&smallHome, &largeHome}) {
        std::filesystem::create_directories(home->filePath("config/lowband").toStdString());
    }
    lowband::bench::writeSmallSetup(smallHome.filePath("config/lowband/setup.ini").toStdString());
    lowband::bench::writeLargeSetup(largeHome.filePath("config/lowband/setup.ini").toStdString());
    const QProcessEnvironment small = homeAt(smallHome.path());
    const QProcessEnvironment large = homeAt(largeHome.path());

    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    for (int run = 0; run < kRuns; ++run) {
        // Which goes first changes with each run: a run right after another starts warmer.
        const bool smallFirst = run % 2 == 0;
        const double firstMs = launchOnce(smallFirst ? small : large);
        const double secondMs = launchOnce(smallFirst ? large : small);
        const double smallMs = smallFirst ? firstMs : secondMs;
        const double largeMs = smallFirst ? secondMs : firstMs;
        if (smallMs < 0 || largeMs < 0) {
            std::fprintf(stderr, "launch-time: run %d never showed the window\n", run + 1);
            return 1;
        }
        smallTimes.push_back(smallMs);
        largeTimes.push_back(largeMs);
        std::printf("run %2d: %7.1f ms, with a 1 MiB setup.ini %7.1f ms\n", run + 1, smallMs, largeMs);
    }
    const auto [smallMin, smallMax] = std::minmax_element(smallTimes.begin(), smallTimes.end());
    std::printf("launch to the main window shown, median of %d: %.1f ms (min %.1f, max %.1f)\n", kRuns,
                median(smallTimes), *smallMin, *smallMax);
    std::printf("the same with a 1 MiB setup.ini: %.1f ms, %+.1f ms   (target: no measurable growth)\n",
                median(largeTimes), median(largeTimes) - median(smallTimes));
    return 0;
}
