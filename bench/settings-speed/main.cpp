// SPDX-License-Identifier: GPL-3.0-or-later
// settings-speed: what setup.ini and the language files cost, as ratios in
// one run. `lowband-cli show` of a channel data file against `cat` of the
// same file, and its --version against `cat` of an empty file, with the number
// of shared libraries it loads; `lowband-cli show` with a 1 MiB setup.ini and
// with a 1 MiB language file against the usual ones; and in process, the
// start-up's loading of the language, the indexing of setup.ini and a read's
// and a write's questions to setup.ini (LinkSetup) with a 1 MiB setup.ini
// against an empty one. Each figure is the median of several runs, taken in
// turns so that the machine's load falls on both sides alike.
//
//   settings-speed [--bin DIR]    DIR: where lowband-cli is (default: beside this program)

#include "support/ChildRun.h"
#include "support/LargeSetupFile.h"

#include "files/ChannelDataFile.h"
#include "files/FreshImage.h"
#include "link/LinkSetup.h"
#include "settings/AppLocations.h"
#include "settings/IniFile.h"
#include "settings/LanguageSetup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace lowband;

constexpr int kRuns = 21;
using bench::kMiB;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the program with its output thrown away; the wall time in ms.
double timedRun(const std::vector<std::string>& command) {
    const bench::ChildRun run = bench::runChild(command);
    if (!run.ok) {
        throw std::runtime_error(command[0] + " " + command[1] + " failed");
    }
    return run.ms;
}

// How many shared libraries the dynamic linker loads for the program, itself
// and the vDSO included.
int loadedLibraries(const std::string& program) {
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + program + "'";
    FILE* listing = ::popen(command.c_str(), "r");
    if (listing == nullptr) {
        throw std::runtime_error("cannot list the libraries of " + program);
    }
    int lines = 0;
    for (int c = std::fgetc(listing); c != EOF; c = std::fgetc(listing)) {
        lines += c == '\n' ? 1 : 0;
    }
    ::pclose(listing);
    return lines;
}

// The medians of two things timed in turns.
std::pair<double, double> inTurns(const std::function<double()>& a, const std::function<double()>& b) {
    std::vector<double> first;
    std::vector<double> second;
    for (int run = 0; run < kRuns; ++run) {
        first.push_back(a());
        second.push_back(b());
    }
    return {median(first), median(second)};
}

double timed(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return msSince(start);
}

void report(const char* what, std::pair<double, double> times, const char* against) {
    std::printf("%-50s %8.2f ms  against %-22s %8.2f ms  ratio %6.2fx\n", what, times.first, against,
                times.second, times.first / times.second);
}

// The shipped English file padded with comment lines to just under 1 MiB.
void writeLargeLanguage(const fs::path& shipped, const fs::path& path) {
    std::ifstream in(shipped, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string filler = "; a comment line that a language file may carry\n";
    std::string padded;
    while (padded.size() + filler.size() + text.size() < kMiB - 64) {
        padded += filler;
    }
    std::ofstream(path, std::ios::binary) << padded << text;
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes indexed and one question asked, so that the work is not left out.
void indexedAndAsked(const std::string& bytes) {
    if (!IniFile(bytes).value("setup", "First")) {
        std::abort();
    }
}

// What a read and a write ask setup.ini: the port and its device, the two write options.
void exchangeQuestions(LinkSetup& setup) {
    setup.reread();
    const std::string device = setup.portDevice();
    const bool backup = setup.backupBeforeWrite();
    const bool verify = setup.verifyAfterWrite();
    if (device.empty() && backup && verify) {
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    fs::path binDir = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--bin") {
            binDir = argv[i + 1];
        }
    }
    const std::string cli = (binDir / "lowband-cli").string();
    if (fs::exists(binDir / "setup.ini")) {
        std::fprintf(stderr, "settings-speed: %s/setup.ini would be read instead of the test ones\n",
                     binDir.c_str());
        return 1;
    }
    const fs::path work = fs::temp_directory_path() / ("lowband-settings-speed-" + std::to_string(getpid()));
    try {
        const fs::path emptyConfig = work / "empty";
        const fs::path largeConfig = work / "large";
        const fs::path data = work / "data";
        fs::create_directories(emptyConfig / "lowband");
        fs::create_directories(largeConfig / "lowband");
        fs::create_directories(data / "lowband");
        bench::writeSmallSetup(emptyConfig / "lowband" / "setup.ini");
        bench::writeLargeSetup(largeConfig / "lowband" / "setup.ini");
        writeLargeLanguage(binDir / "english.ini", data / "lowband" / "large.ini");
        const std::string dat = (work / "radio.dat").string();
        ChannelDataFile::save(dat, freshImage(0));

        auto cliWith = [&](const fs::path& config, const std::vector<std::string>& args) {
            return [&cli, config, args] {
                setenv("XDG_CONFIG_HOME", config.c_str(), 1);
                std::vector<std::string> command{cli};
                command.insert(command.end(), args.begin(), args.end());
                return timedRun(command);
            };
        };
        setenv("XDG_DATA_DIRS", data.c_str(), 1);
        report("lowband-cli show", inTurns(cliWith(emptyConfig, {"show", dat}), [&] {
                   return timedRun({"cat", dat});
               }),
               "cat of the same file");
        report("lowband-cli --version", inTurns(cliWith(emptyConfig, {"--version"}), [&] {
                   return timedRun({"cat", "/dev/null"});
               }),
               "cat of an empty file");
        std::printf("shared libraries lowband-cli loads (print opens its own): %d\n", loadedLibraries(cli));
        report("lowband-cli show, 1 MiB setup.ini",
               inTurns(cliWith(largeConfig, {"show", dat}), cliWith(emptyConfig, {"show", dat})),
               "a small one");
        report("lowband-cli show, 1 MiB language file",
               inTurns(cliWith(emptyConfig, {"show", dat, "--language", "large"}),
                       cliWith(emptyConfig, {"show", dat, "--language", "english"})),
               "the shipped one");

        auto locationsWith = [&](const fs::path& config) {
            return AppLocations::forProgram(binDir, config, {data}, work);
        };
        const AppLocations large = locationsWith(largeConfig);
        const AppLocations empty = locationsWith(emptyConfig);
        report("start-up: the language loaded, 1 MiB setup.ini",
               inTurns([&] { return timed([&] { LanguageSetup(large, "").load(); }); },
                       [&] { return timed([&] { LanguageSetup(empty, "").load(); }); }),
               "a small one");
        const std::string largeBytes = fileBytes(large.settingsFile);
        const std::string emptyBytes = fileBytes(empty.settingsFile);
        report("indexing a 1 MiB setup.ini",
               inTurns([&] { return timed([&] { indexedAndAsked(largeBytes); }); },
                       [&] { return timed([&] { indexedAndAsked(emptyBytes); }); }),
               "a small one");
        SettingsFile largeSettings(large.settingsFile);
        SettingsFile emptySettings(empty.settingsFile);
        LinkSetup largeLink(largeSettings);
        LinkSetup emptyLink(emptySettings);
        report("an exchange's setup.ini questions, 1 MiB",
               inTurns([&] { return timed([&] { exchangeQuestions(largeLink); }); },
                       [&] { return timed([&] { exchangeQuestions(emptyLink); }); }),
               "a small one");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "settings-speed: %s\n", e.what());
        fs::remove_all(work);
        return 1;
    }
    fs::remove_all(work);
    return 0;
}
