// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileDialogs.h"
#include "files/PrintCanvas.h"
#include "link/BusyLock.h"
#include "link/PortChoice.h"
#include "link/SerialControl.h"
#include "link/StepScheduler.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"
#include "radio/ChannelScreen.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"
#include "testmode/PollLimit.h"
#include "testmode/ServiceRecorder.h"
#include "testmode/TestModeLink.h"
#include "testmode/TestModeListener.h"
#include "testmode/qt/ServiceRecordsDialog.h"
#include "testmode/qt/TestFrequencyDialog.h"
#include "testmode/qt/TestModeDialog.h"

#include <filesystem>
#include <memory>
#include <string>

class QAction;
class QWidget;

namespace lowband {

// The main window's side of test mode: the test command with its dialog on its
// own serial control and step timers, and the test-frequency command with its
// table. Both dialogs are created once, here, and reused.
class TestModeController : private TestModeListener {
public:
    TestModeController(QWidget* mainWindow, ChannelScreen& channels, BusyLock& busyLock, PortChoice& port,
                       PollLimit& pollLimit, const LanguageTexts& texts, Prompts& prompts,
                       std::string serviceString);
    // The same on another serial control and scheduler, which tests script;
    // testPort and the step timers stay unused then.
    TestModeController(QWidget* mainWindow, ChannelScreen& channels, BusyLock& busyLock, PortChoice& port,
                       PollLimit& pollLimit, const LanguageTexts& texts, Prompts& prompts,
                       std::string serviceString, SerialControl& serial, StepScheduler& scheduler);
    ~TestModeController() override;

    // Service sessions are kept in `folder` from now on; without it none are.
    void recordServiceIn(const std::filesystem::path& folder);

    void enterTestMode();
    void editTestFrequencies();
    // File > Service Records: the records as they are now.
    void showServiceRecords();
    QAction* serviceRecordsAction() const { return serviceRecordsAction_; }
    // The dialog of the last showServiceRecords, while it is open.
    ServiceRecordsDialog* serviceRecordsDialog() const { return serviceRecords_.get(); }
    // Both dialogs take the texts of the language in force.
    void applyTexts();

    TestModeDialog& testDialog() { return *testDialog_; }
    TestFrequencyDialog& testFrequencyDialog() { return *testFrequencyDialog_; }
    TestModeLink& link() { return *link_; }

    QtSerialControl testPort;

private:
    void testModeEntered() override;
    void testModeFailed(const ExchangeFailure& failure) override;
    void testModeLeft() override;

    QtStepScheduler scheduler_;
    ChannelScreen& channels_;
    BusyLock& busyLock_;
    PortChoice& port_;
    const LanguageTexts& texts_;
    Prompts& prompts_;
    ServiceRecorder recorder_{std::nullopt};
    std::filesystem::path serviceFolder_;
    QWidget* mainWindow_;
    QAction* serviceRecordsAction_;
    std::unique_ptr<FileDialogs> fileDialogs_;
    std::unique_ptr<PrintCanvas> printer_;
    std::unique_ptr<ServiceRecordsDialog> serviceRecords_;
    std::unique_ptr<TestModeDialog> testDialog_;
    std::unique_ptr<TestFrequencyDialog> testFrequencyDialog_;
    std::unique_ptr<TestModeLink> link_;
};

} // namespace lowband
