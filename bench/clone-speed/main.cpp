// SPDX-License-Identifier: GPL-3.0-or-later
// clone-speed: a full read and a full write against lowband-radio pacing at
// 9600 baud, timed on the wall clock and set against the time the bytes need on
// the wire (2324 bytes for a read, 1619 for a write, 10 bits of 1/9600 s each).
// Then a read through the main window's Read command (offscreen, the boxes
// answered at once), progress panel and table repainted as in use, while a
// 1 ms timer measures the longest stall of the event loop. Then a write with
// its backup read, against the wire time of both dialogues, and the window's
// read once more with the serial log open.
//
//   clone-speed [--bin DIR]    DIR: where lowband-radio is (default: beside this program)

#include "app/qt/DesktopApplication.h"
#include "app/qt/MainWindow.h"
#include "app/qt/SerialLogWindow.h"
#include "files/BackupStore.h"
#include "e2e_link/RadioEmulatorProcess.h"
#include "link/ReadExchange.h"
#include "link/SafeWrite.h"
#include "link/WriteExchange.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"
#include "settings/LanguageSetup.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

namespace {

using namespace lowband;

constexpr double kByteMs = 10.0 / 9.6;
constexpr int kReadWireBytes = 2324;
constexpr int kWriteWireBytes = 1619;

// Ends the event loop when the exchange ends.
class BenchListener : public SafeWriteListener {
public:
    explicit BenchListener(QEventLoop& loop) : loop_(loop) {}
    bool ok = false;

    void exchangeProgress(const std::string&, int, int) override {}
    void exchangeReleased() override {}
    bool acceptOtherBand(int, int) override { return true; }
    void phaseStarted(Phase) override {}
    bool writeWithoutBackup() override { return true; }
    void backupKept(const std::filesystem::path&) override {}
    void verified(const std::vector<ImageDifference>&) override {}
    void exchangeSucceeded() override {
        ok = true;
        loop_.quit();
    }
    void exchangeFailed(const ExchangeFailure& failure) override {
        std::fprintf(stderr, "clone-speed: %s (%s)\n", failure.textKey.c_str(),
                     englishText(failure.detail).c_str());
        loop_.quit();
    }

private:
    QEventLoop& loop_;
};

// The longest gap between ticks of a 1 ms timer, less its period.
class StallMeter {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longestNs_ = std::max(longestNs_, now - lastNs_);
            lastNs_ = now;
        });
        clock_.start();
        timer_.start();
    }
    double longestStallMs() const {
        return static_cast<double>(std::max<qint64>(0, longestNs_ - 1'000'000)) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 longestNs_ = 0;
};

struct Timing {
    bool ok = false;
    double ms = 0;
};

class Bench {
public:
    explicit Bench(std::string device) : device_(std::move(device)) {}

    Timing read() {
        QEventLoop loop;
        BenchListener listener(loop);
        ReadExchange exchange(scheduler_, port_, image_, listener);
        return run(loop, listener, [&](SerialOpenError& e) { return exchange.start(device_, e); });
    }

    Timing write() {
        QEventLoop loop;
        BenchListener listener(loop);
        WriteExchange exchange(scheduler_, port_, listener);
        return run(loop, listener, [&](SerialOpenError& e) { return exchange.start(device_, image_, e); });
    }

    // A write with its backup read first.
    Timing backedUpWrite() {
        QEventLoop loop;
        BenchListener listener(loop);
        QTemporaryDir folder;
        const BackupStore backups(folder.path().toStdString());
        SafeWrite exchange(scheduler_, port_, port_, backups, listener);
        return run(loop, listener, [&](SerialOpenError& e) {
            return exchange.start(device_, image_, {.backup = true, .verify = false}, e);
        });
    }

private:
    template <typename Start> Timing run(QEventLoop& loop, BenchListener& listener, Start start) {
        QElapsedTimer clock;
        clock.start();
        SerialOpenError error;
        if (!start(error)) {
            std::fprintf(stderr, "clone-speed: %s\n", englishText(error.detail).c_str());
            return {};
        }
        loop.exec();
        return {listener.ok, static_cast<double>(clock.nsecsElapsed()) / 1e6};
    }

    std::string device_;
    QtStepScheduler scheduler_;
    QtSerialControl port_;
    RadioImage image_;
};

// Every box answered Yes or OK at once; a read has ended at its second box,
// which onEnded is told of as it opens.
class AnsweringPrompts : public Prompts {
public:
    std::vector<std::string> keys;
    std::function<void()> onEnded;
    PromptAnswer ask(const Prompt& prompt) override {
        keys.push_back(prompt.key);
        if (keys.size() == 2 && onEnded) {
            onEnded();
        }
        return prompt.kind == PromptKind::QuestionYesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
};

struct WindowRead {
    double ms = 0;
    double stallMs = 0;
};

// The main window reads the radio on COM1, the serial log open or not: the
// time to the success box and the longest stall meanwhile.
WindowRead windowRead(const std::string& device, bool serialLogOpen) {
    QTemporaryDir settingsDir;
    const std::filesystem::path settings = settingsDir.filePath("setup.ini").toStdString();
    std::ofstream(settings) << "[setup]\nFirst=1\nlanguage=english\n[ports]\nCOM1=" << device << "\n";
    AppLocations where;
    where.settingsFile = settings;
    where.languageDirs = {QCoreApplication::applicationDirPath().toStdString()};
    AnsweringPrompts prompts;
    DesktopApplication program(prompts, LanguageSetup(where, "en_US.UTF-8"));
    MainWindow& window = program.window();
    window.show();
    if (serialLogOpen) {
        window.findChild<QAction*>("serialLogAction")->trigger();
    }
    QCoreApplication::processEvents(); // the first paint, loading fonts, is not part of a read

    QEventLoop loop;
    const StallMeter meter;
    QElapsedTimer clock;
    double endedMs = 0;
    prompts.onEnded = [&] {
        endedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    };
    clock.start();
    // From the event loop, as a click comes: the Read question is answered inside.
    QTimer::singleShot(0, &window, [&] { window.findChild<QAction*>("readAction")->trigger(); });
    loop.exec();
    if (prompts.keys.back() != "MsgoperatingSuccess") {
        throw std::runtime_error("the window's read ended with " + prompts.keys.back());
    }
    return {endedMs, meter.longestStallMs()};
}

void printRatio(const char* name, const Timing& t, int wireBytes) {
    const double wireMs = wireBytes * kByteMs;
    std::printf("%-12s %8.1f ms   wire time %7.1f ms   ratio %.3f   (target <= 1.05)\n", name, t.ms, wireMs,
                t.ms / wireMs);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QString binDir = QCoreApplication::applicationDirPath();
    const QStringList args = QCoreApplication::arguments();
    const qsizetype binAt = args.indexOf("--bin");
    if (binAt > 0 && binAt + 1 < args.size()) {
        binDir = args[binAt + 1];
    }

    try {
        testing::RadioEmulatorProcess radio(binDir, {"--pace"});
        Bench bench(radio.path());

        const Timing read = bench.read();
        const Timing write = bench.write();
        const Timing backedUp = bench.backedUpWrite();

        if (!read.ok || !write.ok || !backedUp.ok) {
            std::fprintf(stderr, "clone-speed: an exchange failed; lowband-radio said: %s\n",
                         radio.errorOutput().toUtf8().constData());
            return 1;
        }
        const WindowRead plain = windowRead(radio.path(), false);
        const WindowRead logged = windowRead(radio.path(), true);
        printRatio("read", read, kReadWireBytes);
        printRatio("write", write, kWriteWireBytes);
        printRatio("backup+write", backedUp, kReadWireBytes + kWriteWireBytes);
        printRatio("window read", {true, plain.ms}, kReadWireBytes);
        std::printf("longest event-loop stall during the window's read: %.2f ms   (target <= 15 ms)\n",
                    plain.stallMs);
        printRatio("window read, serial log open", {true, logged.ms}, kReadWireBytes);
        std::printf("longest event-loop stall during it: %.2f ms   (target <= 15 ms)\n", logged.stallMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clone-speed: %s\n", e.what());
        return 1;
    }
    return 0;
}
