// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestModeRadioModel.h"
#include "radio/RadioImage.h"
#include "testmode/TestModeLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lowband::testing {

// What the window side would be told, in order.
struct RecordingTestListener : TestModeListener, AlignmentListener {
    std::vector<std::string> events;
    const TestModeLink* link = nullptr;
    int pollsAtFailure = -1;

    void testModeEntered() override { events.push_back("entered"); }
    void testModeFailed(const ExchangeFailure& failure) override {
        events.push_back("failed:" + failure.textKey);
        pollsAtFailure = link->waitCount();
    }
    void testModeLeft() override { events.push_back("left"); }
    void setDone() override { events.push_back("setDone"); }
    void choosingOpened() override { events.push_back("choosing"); }
    void valueShown(int item, int value) override {
        events.push_back("shown:" + std::to_string(item) + ":" + std::to_string(value));
    }
    void stepAnswered(int value) override { events.push_back("step:" + std::to_string(value)); }
    void finished(int item, std::uint8_t radioByte) override {
        events.push_back("finished:" + std::to_string(item) + ":" + std::to_string(radioByte));
    }
};

// A radio read earlier (band code 01 at 0x3D2) and the test-mode link to it.
class TestModeFixture : public ::testing::Test {
protected:
    static constexpr std::uint8_t kBandCode = 0x01;

    TestModeFixture() {
        image[RadioImage::kBandCodeAddress] = kBandCode;
        radio.bandCode = kBandCode;
        listener.link = &link;
    }

    // Starts an entry and runs it to its end (the dialog shown, or the port closed).
    void enter() {
        SerialOpenError error;
        ASSERT_TRUE(link.start("/dev/ttyUSB0", error));
        clock.runUntilIdle();
    }

    void enterAndExpectDialog() {
        enter();
        ASSERT_EQ(listener.events, std::vector<std::string>{"entered"});
        listener.events.clear();
    }

    // Runs an exchange the dialog started to its end.
    void settle() { clock.runUntilIdle(); }

    VirtualClock clock;
    ScriptedSerial serial{clock};
    TestModeRadioModel radio{clock, serial};
    RadioImage image;
    RecordingTestListener listener;
    TestModeLink link{clock, serial, image, listener, listener, [] { return 230; }};
};

} // namespace lowband::testing
