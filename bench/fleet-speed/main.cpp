// SPDX-License-Identifier: GPL-3.0-or-later
// fleet-speed: one channel plan into one radio, then into four radios at once,
// each on its own lowband-radio pacing at 9600 baud: the backup read, the
// write and the read back, on the wall clock. Four cables should cost little
// more than one: the goal is at most 1.10 times the time of one radio.
//
//   fleet-speed [--bin DIR]    DIR: where lowband-radio is (default: beside this program)

#include "e2e_link/BandM1Memory.h"
#include "e2e_link/RadioEmulatorProcess.h"
#include "files/BackupStore.h"
#include "files/ChannelDataFile.h"
#include "fleet/FleetRadio.h"
#include "fleet/FleetSession.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace lowband;

constexpr double kGoal = 1.10;

// Quits the loop when the last radio is done.
class BenchRadios : public FleetRadioListener {
public:
    explicit BenchRadios(QEventLoop& loop, int radios) : loop_(loop), left_(radios) {}
    bool writeAgain(const std::string&) override { return true; }
    void radioDone(const RosterRow& row) override {
        failed += row.succeeded() ? 0 : 1;
        if (--left_ == 0) {
            loop_.quit();
        }
    }
    int failed = 0;

private:
    QEventLoop& loop_;
    int left_;
};

// Milliseconds for one radio on each of `count` emulators at once; negative when one failed.
double programRadios(const QString& binDir, FleetSession& session, int count, const QString& folder) {
    std::vector<std::unique_ptr<testing::RadioEmulatorProcess>> emulators;
    for (int n = 1; n <= count; ++n) {
        emulators.push_back(std::make_unique<testing::RadioEmulatorProcess>(
            binDir, QStringList{"--pace", "--unit", QString::number(n), "--save",
                                folder + "/after" + QString::number(n) + ".dat"}));
    }
    QEventLoop loop;
    QtStepScheduler scheduler;
    BenchRadios listener(loop, count);
    std::vector<std::unique_ptr<QtSerialControl>> lines;
    std::vector<std::unique_ptr<FleetRadio>> radios;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < count; ++n) {
        lines.push_back(std::make_unique<QtSerialControl>());
        radios.push_back(std::make_unique<FleetRadio>(session, scheduler, *lines.back(), listener));
        SerialOpenError error;
        if (!radios.back()->start("radio" + std::to_string(n + 1), emulators[n]->path(), error)) {
            return -1;
        }
    }
    loop.exec();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return listener.failed == 0 ? ms : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString binDir = QCoreApplication::applicationDirPath();
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf("--bin"); at >= 0 && at + 1 < args.size()) {
        binDir = args[at + 1];
    }
    QTemporaryDir folder;
    const RadioImage plan =
        testing::bandM1Memory({"37.12500", "38.00000", "D023N", "67.0", "YES", "NO"}, 0xE0);
    const LanguageTexts texts;
    const BackupStore backups(folder.path().toStdString() + "/backups");
    FleetSession one({plan, "plan.dat", {}, false}, backups, texts);
    FleetSession four({plan, "plan.dat", {}, false}, backups, texts);
    const double single = programRadios(binDir, one, 1, folder.path());
    const double parallel = programRadios(binDir, four, 4, folder.path());
    if (single <= 0 || parallel <= 0) {
        std::fprintf(stderr, "fleet-speed: a radio was not written and verified\n");
        return 1;
    }
    const double ratio = parallel / single;
    std::printf("one radio (backup read, write, read back): %.0f ms\n", single);
    std::printf("four radios at once:                       %.0f ms\n", parallel);
    std::printf("ratio: %.3f (goal: at most %.2f) %s\n", ratio, kGoal, ratio <= kGoal ? "met" : "NOT met");
    return ratio <= kGoal ? 0 : 1;
}
