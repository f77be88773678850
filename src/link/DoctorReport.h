// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <string>
#include <vector>

namespace lowband {

enum class Verdict { Ok, Problem, CannotTell };

// One check of the connection doctor: what it looked at, what it found and,
// for a problem, the fix in one sentence.
struct CheckResult {
    std::string nameKey; // the check's name: "DoctorCheckDevice"
    Verdict verdict = Verdict::CannotTell;
    std::vector<TextMessage> findings; // sentences
    TextMessage fix;                   // empty when there is nothing to do

    bool operator==(const CheckResult&) const = default;
};

// The checks of one port, in the order they ran.
struct PortReport {
    std::string device;
    std::vector<CheckResult> checks;
    bool radioAnswers = false; // the line check heard the radio identify itself
};

struct DoctorReport {
    std::vector<CheckResult> system; // what concerns every port: adapters, ModemManager, brltty
    std::vector<PortReport> ports;

    bool radioFound() const {
        for (const PortReport& port : ports) {
            if (port.radioAnswers) {
                return true;
            }
        }
        return false;
    }
};

} // namespace lowband
