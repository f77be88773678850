// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/BusyLock.h"
#include "link/PortChoice.h"
#include "radio/ChannelScreen.h"
#include "testmode/PollLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lowband::testing {

// What the test commands need of the main window, over a bare image and
// screen model: the radio-was-read flag, the busy locks held, the chosen
// port's device and the poll limit.
class ScriptedMainWindow : public ChannelScreen, public BusyLock, public PortChoice, public PollLimit {
public:
    RadioImage radioImage;
    ScreenModel screenModel;
    std::string lowEdgeText = "150.00000";
    bool wasRead = true;
    std::string device = "/dev/ttyUSB0";
    std::vector<BusyScope> held; // the locks taken and not yet released

    RadioImage& image() override { return radioImage; }
    ScreenModel& screen() override { return screenModel; }
    std::string& bandLowEdgeText() override { return lowEdgeText; }
    void showImage() override {}
    bool commitPendingCellEdit() override { return true; }
    bool buildImage() override { return true; }
    bool channelTableEmpty() const override { return false; }
    bool radioWasRead() const override { return wasRead; }

    void lock(BusyScope scope) override { held.push_back(scope); }
    void release(BusyScope scope) override {
        const auto found = std::find(held.begin(), held.end(), scope);
        if (found == held.end()) {
            ADD_FAILURE() << "a busy lock released that was not held";
            return;
        }
        held.erase(found);
    }

    int portNumber() const override { return 1; }
    std::string portDevice() const override { return device; }

    int pollLimit() const override { return 230; }
};

} // namespace lowband::testing
