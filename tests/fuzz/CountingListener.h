// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ExchangeListener.h"

namespace lowband::fuzzing {

// Counts the reports that end a read or write exchange, and answers the
// question about a radio of another band as it was told to.
class CountingListener : public ExchangeListener {
public:
    explicit CountingListener(bool writeOtherBand = false) : writeOtherBand_(writeOtherBand) {}

    int ends = 0;
    bool succeeded = false;
    int bandQuestions = 0;

    void exchangeProgress(const std::string&, int, int) override {}
    void exchangeReleased() override {}
    void exchangeSucceeded() override {
        ++ends;
        succeeded = true;
    }
    void exchangeFailed(const ExchangeFailure&) override { ++ends; }
    void exchangeStopped() override { ++ends; }
    bool acceptOtherBand(int, int) override {
        ++bandQuestions;
        return writeOtherBand_;
    }

private:
    bool writeOtherBand_;
};

} // namespace lowband::fuzzing
