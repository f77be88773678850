// SPDX-License-Identifier: GPL-3.0-or-later
// clone-speed: a full read and a full write against lowband-radio pacing at
// 9600 baud, timed on the wall clock and set against the time the bytes need on
// the wire (2324 bytes for a read, 1619 for a write, 10 bits of 1/9600 s each).
// Then a read through the main window's Read command (offscreen, the boxes
// answered at once), progress panel and table repainted as in use, while a
// 1 ms timer measures the longest stall of the event loop. Then a write with
// its backup read, against the wire time of both dialogues, and the window's
// read once more with the serial log open. The context switches of a read are
// counted by getrusage.
//
// Then lowband-cli's whole read and write (the programs run as they are run
// from a shell) against bare-client, which does the dialogue and nothing else,
// alternating on the same emulator, as ratios of their total times.
//
// With --load, the window's read once more while twice as many busy processes
// as there are cores compete for them.
//
//   clone-speed [--bin DIR] [--rounds N] [--load]
//     DIR: where lowband-radio, lowband-cli and bare-client are (default: beside this program)
//     N:   rounds of the alternating comparison (default 3)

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

#include "support/ChildRun.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace lowband;
using bench::ChildRun;
using bench::contextSwitches;
using bench::runChild;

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
            if (now - lastNs_ > longestNs_) {
                longestNs_ = now - lastNs_;
                longestEndNs_ = now;
            }
            lastNs_ = now;
        });
        clock_.start();
        timer_.start();
    }
    double longestStallMs() const {
        return static_cast<double>(std::max<qint64>(0, longestNs_ - 1'000'000)) / 1e6;
    }
    // When the longest stall ended, since the meter started.
    double longestStallEndMs() const { return static_cast<double>(longestEndNs_) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 longestNs_ = 0;
    qint64 longestEndNs_ = 0;
};

struct Timing {
    bool ok = false;
    double ms = 0;
};

// The context switches of this process while `work` runs.
template <typename Work> long switchesDuring(Work work) {
    rusage before{};
    rusage after{};
    ::getrusage(RUSAGE_SELF, &before);
    work();
    ::getrusage(RUSAGE_SELF, &after);
    return contextSwitches(after) - contextSwitches(before);
}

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

// Every box answered Yes or OK at once; a read has ended at its first box
// that asks nothing (success or failure), which onEnded is told of as it opens.
class AnsweringPrompts : public Prompts {
public:
    std::vector<std::string> keys;
    std::function<void()> onEnded;
    PromptAnswer ask(const Prompt& prompt) override {
        keys.push_back(prompt.key);
        if (prompt.kind != PromptKind::QuestionYesNo && onEnded) {
            onEnded();
        }
        return prompt.kind == PromptKind::QuestionYesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
};

struct WindowRead {
    double ms = 0;
    double stallMs = 0;
    double stallEndMs = 0; // since the click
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
    where.backupsFolder = settingsDir.filePath("backups").toStdString();
    where.unfinishedWriteFile = settingsDir.filePath("unfinished-write.ini").toStdString();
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
    return {endedMs, meter.longestStallMs(), meter.longestStallEndMs()};
}

// Busy processes, two per core, while it lives.
class BusyLoad {
public:
    BusyLoad() {
        const long cores = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
        for (long i = 0; i < 2 * cores; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                for (;;) {
                    __asm__ volatile("");
                }
            }
            if (child > 0) {
                children_.push_back(child);
            }
        }
    }
    ~BusyLoad() {
        for (const pid_t child : children_) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;
    std::size_t size() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

// The sums of lowband-cli's and bare-client's runs, taken in turn.
struct Comparison {
    ChildRun cli{true};
    ChildRun bare{true};
    void add(const ChildRun& ours, const ChildRun& theirs) {
        cli = {cli.ok && ours.ok, cli.ms + ours.ms, cli.switches + ours.switches};
        bare = {bare.ok && theirs.ok, bare.ms + theirs.ms, bare.switches + theirs.switches};
    }
};

void printComparison(const char* name, const Comparison& c, int rounds) {
    std::printf("%-12s lowband-cli %8.1f ms  bare client %8.1f ms  ratio %.4f   (target <= 1.005)\n", name,
                c.cli.ms / rounds, c.bare.ms / rounds, c.cli.ms / c.bare.ms);
    std::printf("%-12s context switches: lowband-cli %ld  bare client %ld\n", "", c.cli.switches / rounds,
                c.bare.switches / rounds);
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
    int rounds = 3;
    const qsizetype roundsAt = args.indexOf("--rounds");
    if (roundsAt > 0 && roundsAt + 1 < args.size()) {
        rounds = std::max(1, args[roundsAt + 1].toInt());
    }
    const bool underLoad = args.contains("--load");

    try {
        testing::RadioEmulatorProcess radio(binDir, {"--pace"});
        Bench bench(radio.path());

        Timing read;
        const long readSwitches = switchesDuring([&] { read = bench.read(); });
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
        std::printf("context switches during the read: %ld\n", readSwitches);
        printRatio("write", write, kWriteWireBytes);
        printRatio("backup+write", backedUp, kReadWireBytes + kWriteWireBytes);
        printRatio("window read", {true, plain.ms}, kReadWireBytes);
        std::printf("longest event-loop stall during the window's read: %.2f ms, ending %.0f ms after the click"
                    "   (target <= 15 ms)\n",
                    plain.stallMs, plain.stallEndMs);
        printRatio("window read, serial log open", {true, logged.ms}, kReadWireBytes);
        std::printf("longest event-loop stall during it: %.2f ms   (target <= 15 ms)\n", logged.stallMs);
        if (underLoad) {
            const BusyLoad load;
            const WindowRead loaded = windowRead(radio.path(), false);
            std::printf("window read under %zu busy processes: %.1f ms, longest stall %.2f ms, ending %.0f ms after"
                        " the click   (target <= 10 ms)\n",
                        load.size(), loaded.ms, loaded.stallMs, loaded.stallEndMs);
        }

        // lowband-cli against the bare dialogue, in turn, on the same line.
        QTemporaryDir scratch;
        const std::string cli = (binDir + "/lowband-cli").toStdString();
        const std::string bare = (binDir + "/bare-client").toStdString();
        const std::string dat = scratch.filePath("radio.dat").toStdString();
        const std::string raw = scratch.filePath("radio.raw").toStdString();
        if (!runChild({cli, "read", "--port", radio.path(), "-o", dat, "-q"}).ok ||
            !runChild({cli, "export-raw", dat, "-o", raw}).ok) {
            throw std::runtime_error("lowband-cli could not read the emulator");
        }
        Comparison reads;
        Comparison writes;
        for (int round = 0; round < rounds; ++round) {
            reads.add(runChild({cli, "read", "--port", radio.path(), "-o", dat, "-q"}),
                      runChild({bare, "read", radio.path()}));
            writes.add(runChild({cli, "write", dat, "--port", radio.path(), "--no-backup", "-q"}),
                       runChild({bare, "write", radio.path(), raw}));
        }
        if (!reads.cli.ok || !reads.bare.ok || !writes.cli.ok || !writes.bare.ok) {
            throw std::runtime_error("a run of lowband-cli or bare-client failed");
        }
        printComparison("read", reads, rounds);
        printComparison("write", writes, rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clone-speed: %s\n", e.what());
        return 1;
    }
    return 0;
}
