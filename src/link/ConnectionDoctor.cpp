// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ConnectionDoctor.h"

#include "link/ConnectionChecks.h"
#include "link/SerialDeviceFacts.h"

#include <algorithm>

namespace lowband {

// Works through a list of devices one port at a time, filling a report and telling the owner
// through two callbacks. start takes the system checks at once and calls checkNextPort, which
// checks one port and either ends it with portDone or leaves that to the line check's end handler.
// portDone posts the next round to the scheduler, so the list advances through the event loop. The
// port in work is the last entry of report_.ports, where both paths add their results.
ConnectionDoctor::ConnectionDoctor(SystemRoot root, StepScheduler& scheduler, SerialControl& serial)
    : root_(std::move(root)), scheduler_(scheduler), line_(scheduler, serial),
      self_(std::make_shared<ConnectionDoctor*>(this)) {
    line_.onEnded = [this](const LineCheck::Result& result) {
        const CheckResult check = lineCheckResult(result);
        PortReport& port = report_.ports.back();
        port.radioAnswers = result.outcome == LineCheck::Outcome::Identified;
        port.checks.push_back(check);
        portDone();
    };
}

void ConnectionDoctor::start(const std::vector<std::string>& devices) {
    cancel();
    report_ = {};
    report_.system = systemChecks(root_);
    devices_ = devices;
    next_ = 0;
    running_ = true;
    checkNextPort();
}

void ConnectionDoctor::cancel() {
    if (line_.running()) {
        line_.cancel();
    }
    running_ = false;
    // Posted tasks hold a weak pointer to the old token; replacing it makes their lock fail, so a
    // step left over from a cancelled run cannot advance a later one.
    self_ = std::make_shared<ConnectionDoctor*>(this);
}

void ConnectionDoctor::checkNextPort() {
    // A cancel made inside onPortChecked comes before portDone posts its task, so that task
    // carries the new token and is stopped here instead.
    if (!running_) {
        return;
    }
    if (next_ >= devices_.size()) {
        running_ = false;
        if (onFinished) {
            onFinished(report_);
        }
        return;
    }
    const std::string device = devices_[next_++];
    report_.ports.push_back({device, {}, false});
    PortReport& port = report_.ports.back();
    const DeviceFacts facts = inspectDevice(root_, device);
    port.checks.push_back(deviceCheck(facts));
    if (facts.kind != DeviceFacts::Kind::Device) {
        portDone();
        return;
    }
    port.checks.push_back(accessCheck(root_, facts));
    bool held = false;
    port.checks.push_back(holdersCheck(root_, facts, held));
    if (!facts.isTty()) {
        portDone();
        return;
    }
    if (held) {
        port.checks.push_back(lineNotTried());
        portDone();
        return;
    }
    SerialOpenError error;
    // After a successful open the port ends later, through line_.onEnded; only a failed open ends
    // it here.
    if (!line_.start(device, error)) {
        port.checks.push_back(lineOpenFailure(error));
        portDone();
    }
}

// The next port is taken from the event loop, so that a line check that has
// just ended is out of its step before the next one starts.
void ConnectionDoctor::portDone() {
    if (onPortChecked) {
        onPortChecked(report_.ports.back());
    }
    const std::weak_ptr<ConnectionDoctor*> alive = self_;
    scheduler_.post([alive] {
        if (const auto self = alive.lock()) {
            (*self)->checkNextPort();
        }
    });
}

std::vector<std::string> portsToCheck(const SystemRoot& root, const std::string& chosenDevice) {
    std::vector<std::string> devices;
    if (!chosenDevice.empty()) {
        devices.push_back(chosenDevice);
    }
    const DeviceFacts chosen = inspectDevice(root, chosenDevice);
    for (const std::string& device : usbSerialPorts(root)) {
        const DeviceFacts facts = inspectDevice(root, device);
        // Two different paths may name one device, so the numbers are compared as well as the
        // paths; the chosen path is the one kept.
        const bool sameAsChosen = chosen.kind == DeviceFacts::Kind::Device &&
                                  facts.kind == DeviceFacts::Kind::Device && facts.number == chosen.number;
        if (!sameAsChosen && std::find(devices.begin(), devices.end(), device) == devices.end()) {
            devices.push_back(device);
        }
    }
    return devices;
}

} // namespace lowband
