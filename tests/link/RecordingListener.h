// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ExchangeListener.h"
#include "support/VirtualClock.h"

#include <string>
#include <utility>
#include <vector>

namespace lowband::testing {

// Keeps every report of an exchange, with the virtual time it came at.
class RecordingListener : public ExchangeListener {
public:
    explicit RecordingListener(VirtualClock& clock) : clock_(clock) {}

    struct Progress {
        std::string key;
        int number;
        int position;
        bool operator==(const Progress&) const = default;
    };

    std::vector<std::string> events; // "released", "imageTaken", "succeeded", "failed:<key>", "stopped"
    std::vector<Progress> progress;
    std::vector<ExchangeFailure> failures;
    long long endedAtUs = -1; // success or failure
    std::function<void()> onSucceeded;
    // The answer to a write's band question; each question is kept as (radio, image) band indexes.
    bool writeToOtherBand = false;
    std::vector<std::pair<int, int>> bandQuestions;

    void exchangeProgress(const std::string& textKey, int number, int position) override {
        progress.push_back({textKey, number, position});
    }
    void imageTaken() override { events.push_back("imageTaken"); }
    void exchangeReleased() override { events.push_back("released"); }
    void exchangeSucceeded() override {
        events.push_back("succeeded");
        endedAtUs = clock_.nowMicroseconds();
        if (onSucceeded) {
            onSucceeded();
        }
    }
    void exchangeFailed(const ExchangeFailure& failure) override {
        events.push_back("failed:" + failure.textKey);
        failures.push_back(failure);
        endedAtUs = clock_.nowMicroseconds();
    }

    bool acceptOtherBand(int radioBandIndex, int imageBandIndex) override {
        bandQuestions.emplace_back(radioBandIndex, imageBandIndex);
        return writeToOtherBand;
    }
    void exchangeStopped() override { events.push_back("stopped"); }

private:
    VirtualClock& clock_;
};

} // namespace lowband::testing
