// SPDX-License-Identifier: GPL-3.0-or-later
// lowband-radio: the radio on a pseudo-terminal. See --help.
#include "emulator/DefaultRadioMemory.h"
#include "emulator/DeviceLink.h"
#include "emulator/EmulatorOptions.h"
#include "emulator/FrameLog.h"
#include "emulator/MemoryFile.h"
#include "emulator/PseudoTerminal.h"
#include "emulator/RadioEngine.h"
#include "emulator/RadioLoop.h"
#include "emulator/ReplyFaults.h"
#include "emulator/UnitBytes.h"
#include "lowband/Version.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The exit statuses of all Lowband's programs.
constexpr int kStatusSuccess = 0;
constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

// At file scope because a signal handler is given nothing but the signal number. The read end goes
// to RadioLoop::run as its stop descriptor.
int stopPipe[2] = {-1, -1};

// Does nothing but write, which is allowed inside a signal handler. The result can be dropped: the
// pipe is non-blocking, and if it is full it is already readable, which is all the loop needs.
void onStopSignal(int) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(stopPipe[1], &byte, 1);
}

int fail(int status, const std::string& message) {
    std::cerr << "lowband-radio: " << message << "\n";
    return status;
}

} // namespace

int main(int argc, char** argv) {
    using namespace lowband;
    EmulatorOptions options;
    try {
        options = EmulatorOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        return fail(kStatusUsage, std::string(error.what()) + ". See lowband-radio --help.");
    }
    if (options.help) {
        std::cout << EmulatorOptions::usage();
        return kStatusSuccess;
    }
    if (options.version) {
        std::cout << "lowband-radio " << kVersion << std::endl;
        return kStatusSuccess;
    }

    RadioImage memory;
    try {
        memory = options.image ? MemoryFile::load(*options.image) : defaultRadioMemory();
    } catch (const std::exception& error) {
        return fail(kStatusFailed, std::string("--image: ") + error.what());
    }
    // giveUnit also fills the alignment area, so an alignment given explicitly must be set
    // afterwards or it would be overwritten.
    if (options.unit) {
        UnitBytes::giveUnit(memory, *options.unit);
    }
    if (options.alignment) {
        UnitBytes::setAlignment(memory, *options.alignment);
    }

    // Declared in main because the sinks hold plain pointers to it, which must stay valid until
    // the loop has ended.
    std::ofstream logFile;
    std::vector<std::ostream*> logSinks;
    if (options.log) {
        logFile.open(*options.log, std::ios::trunc);
        if (!logFile) {
            return fail(kStatusFailed,
                        "--log: cannot open \"" + options.log->string() + "\": " + std::strerror(errno));
        }
        logSinks.push_back(&logFile);
    }
    if (options.verbose) {
        logSinks.push_back(&std::cerr);
    }

    // Locals are destroyed in reverse order, so the link goes before the pseudo-terminal it points
    // to.
    std::unique_ptr<PseudoTerminal> pty;
    std::unique_ptr<DeviceLink> link;
    try {
        pty = std::make_unique<PseudoTerminal>();
        if (options.link) {
            link = std::make_unique<DeviceLink>(*options.link, pty->slavePath());
        }
    } catch (const std::exception& error) {
        return fail(kStatusFailed, error.what());
    }

    // Has to exist before the handlers are installed, since they write to it.
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return fail(kStatusFailed, std::string("cannot set up the signal pipe: ") + std::strerror(errno));
    }
    // Value-initialised, so sa_flags is 0 and SA_RESTART is not set: a blocking wait can be
    // interrupted by the signal.
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &stop, nullptr);
    }

    // Paced bytes are 1.04 ms apart: wake-ups must not drift by the default 50 us slack each.
    ::prctl(PR_SET_TIMERSLACK, 1UL);

    // Printed once the link and the handlers are in place, so whoever reads the path can open it
    // or send a signal straight away. The flush matters when the output is a pipe.
    std::cout << pty->slavePath() << std::endl;

    RadioEngine engine(memory, options.radio);
    ReplyFaults faults(options.faults);
    FrameLog log(logSinks);
    // Settings is filled by position, so these values must keep the order of its fields; four of
    // them are bools, and a swap would still compile.
    RadioLoop loop(*pty, engine, faults, log,
                   RadioLoop::Settings{options.pace, options.split, options.exitAfterWrite,
                                       options.exchangeTimeout, options.save});
    return loop.run(stopPipe[0]);
}
