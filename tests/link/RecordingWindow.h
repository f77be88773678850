// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/BusyLock.h"
#include "link/PortChoice.h"
#include "link/TransferProgress.h"
#include "radio/ChannelScreen.h"

#include <functional>
#include <string>
#include <vector>

namespace lowband::testing {

// The main window as the Read and Write commands see it, as a log of what they
// did to it: the channel screen, the progress panel, the busy lock and the
// chosen port.
class RecordingWindow : public ChannelScreen, public TransferProgress, public BusyLock, public PortChoice {
public:
    explicit RecordingWindow(RadioImage& image) : image_(image) {}

    int port = 1;
    std::string device = "/dev/ttyUSB0";
    std::string deviceAtStart; // when set, each exchange's start makes the device this and its count
    int exchangesStarted = 0;
    bool tableEmpty = false;
    bool cellEditAccepted = true;
    std::function<bool()> build;
    std::vector<std::string> calls;
    std::vector<std::string> labels;
    int position = -1;

    // ChannelScreen
    RadioImage& image() override { return image_; }
    ScreenModel& screen() override { return screen_; }
    std::string& bandLowEdgeText() override { return bandLowEdgeText_; }
    void showImage() override { calls.push_back("showImage"); }
    bool commitPendingCellEdit() override {
        calls.push_back("commitPendingCellEdit");
        return cellEditAccepted;
    }
    bool buildImage() override {
        calls.push_back("buildImage");
        return build ? build() : true;
    }
    bool channelTableEmpty() const override { return tableEmpty; }
    bool radioWasRead() const override { return false; }

    // TransferProgress
    void showProgress() override { calls.push_back("showProgress"); }
    void hideProgress() override { calls.push_back("hideProgress"); }
    void resetProgress(int maximum) override { calls.push_back("resetProgress " + std::to_string(maximum)); }
    void setProgress(const std::string& label, int pos) override {
        labels.push_back(label);
        position = pos;
    }

    // BusyLock
    void lock(BusyScope scope) override { calls.push_back("lock " + scopeName(scope)); }
    void release(BusyScope scope) override { calls.push_back("release " + scopeName(scope)); }

    // PortChoice: each exchange's start counted; the device then is deviceAtStart's when set.
    void exchangeStarting() override {
        ++exchangesStarted;
        if (!deviceAtStart.empty()) {
            device = deviceAtStart + std::to_string(exchangesStarted);
        }
    }
    int portNumber() const override { return port; }
    std::string portDevice() const override { return device; }

private:
    static std::string scopeName(BusyScope scope) {
        return scope == BusyScope::Transfer ? "Transfer" : "TestMode";
    }

    RadioImage& image_;
    ScreenModel screen_;
    std::string bandLowEdgeText_;
};

} // namespace lowband::testing
