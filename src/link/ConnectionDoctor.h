// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/DoctorReport.h"
#include "link/LineCheck.h"
#include "link/SerialControl.h"
#include "link/StepScheduler.h"
#include "link/SystemRoot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lowband {

// Runs the connection checks: first those of the whole system, then for each
// port its device, access and holders, and the line check when the device is
// a serial port no other program holds. Ports are checked one after another;
// the line checks run through the event loop, never blocking it.
class ConnectionDoctor {
public:
    ConnectionDoctor(SystemRoot root, StepScheduler& scheduler, SerialControl& serial);

    // Starts on the devices given, in order; the system checks are done when
    // it returns.
    void start(const std::vector<std::string>& devices);
    // Stops the line check that runs; nothing more is reported.
    void cancel();
    bool running() const { return running_; }

    const DoctorReport& report() const { return report_; }

    // A port's checks are all in.
    std::function<void(const PortReport& port)> onPortChecked;
    // Every port is checked.
    std::function<void(const DoctorReport& report)> onFinished;

private:
    void checkNextPort();
    void portDone();

    SystemRoot root_;
    StepScheduler& scheduler_;
    LineCheck line_;
    std::vector<std::string> devices_;
    std::size_t next_ = 0;
    bool running_ = false;
    DoctorReport report_;
    // Tasks already posted check it, so a doctor destroyed with work pending is safe.
    std::shared_ptr<ConnectionDoctor*> self_;
};

// The ports a doctor without a port named checks: the chosen one first (its
// device, if it is not empty), then every serial port on USB.
std::vector<std::string> portsToCheck(const SystemRoot& root, const std::string& chosenDevice);

} // namespace lowband
