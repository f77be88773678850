// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DoctorCommand.h"

#include "cli/RadioSession.h"
#include "link/ConnectionDoctor.h"
#include "link/DoctorText.h"
#include "link/LinkSetup.h"
#include "link/PortDeviceCheck.h"

#include <ostream>

namespace lowband {

namespace {

// Runs the connection checks on one port or several and prints each result as it arrives. It sets
// up the session and trace, picks the devices, hooks its callbacks to the doctor and runs the
// session's loop until the doctor reports that it has finished. The summary and exit status come
// from the finished report.
int doctorCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    const CliEnvironment environment("doctor", err);
    TerminalSession session = radioSession(line, environment, err);
    if (!startTrace(line, session)) {
        return kExitFailure;
    }
    const LanguageTexts& texts = session.texts();
    const SystemRoot system;
    std::vector<std::string> devices;
    if (const std::optional<std::string> port = line.value("port")) {
        // A named port with a problem ends the command before the doctor starts; the name is
        // mapped to its device only after this.
        if (const std::optional<TextMessage> problem = portDeviceProblem(*port)) {
            err << "lowband-cli doctor: " << texts.text(*problem) << std::endl;
            return kExitFailure;
        }
        devices.push_back(session.device(*port));
    } else {
        devices = portsToCheck(system, LinkSetup::portDevice(environment.settings()));
    }

    ConnectionDoctor doctor(system, session.scheduler(), session.port());
    bool systemShown = false;
    // The system checks must come first and appear once, so both the port callback and the end of
    // the command call this, and the flag lets one through.
    const auto showSystem = [&] {
        if (!systemShown) {
            out << checksText(texts, texts.text("DoctorSystem"), doctor.report().system) << std::flush;
            systemShown = true;
        }
    };
    doctor.onPortChecked = [&](const PortReport& port) {
        showSystem();
        out << checksText(texts, port.device, port.checks) << std::flush;
    };
    doctor.onFinished = [&](const DoctorReport&) { session.loop().quit(); };
    doctor.start(devices);
    // If start() has already finished, onFinished has called quit() before the loop ran, and
    // entering it now could wait with nothing left to end it.
    if (doctor.running()) {
        session.loop().run();
    }
    // Prints the system checks when no port was checked and the callback never ran.
    showSystem();
    out << radioSummaryText(texts, doctor.report()) << std::endl;
    return doctor.report().radioFound() ? kExitSuccess : kExitFailure;
}

// The port option is written out here because kPortOption is required, while this command also
// works without one.
constexpr CliOption kDoctorOptions[] = {
    {"port", "", "DEVICE",
     "the port to check: a serial device, or COM1..COM4 as setup.ini maps them; without it, the port chosen "
     "in "
     "setup.ini and every serial port on USB"},
    kVerboseOption,
    kTraceOption,
};

} // namespace

const CliCommand kDoctorCommand{
    "doctor",
    "",
    "tell why the radio does not answer, and the fix",
    kDoctorOptions,
    doctorCommand,
    "Checks the device (what it is, its USB adapter and driver), its access (owner, group, mode, whether "
    "this login may open it), other programs that hold it, USB adapters with no port, ModemManager and "
    "brltty, and the line: the program command and the radio's identification, never further. Each check "
    "says ok, problem or can't tell, and a problem its fix. Exit status 0 when a radio answered."};

} // namespace lowband
