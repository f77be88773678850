#pragma once

#include "link/SerialControl.h"
#include "link/StepScheduler.h"
#include "radio/RadioImage.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"
#include "testmode/TestModeLink.h"
#include "testmode/TestModeListener.h"
#include "testmode/qt/TFTestFrenq.h"
#include "testmode/qt/TFtest.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace lowband {

// What the test commands need of the main window.
struct TestModeHost {
    std::function<bool()> radioWasRead;
    std::function<std::string()> caption;        // the main window's caption: title of its boxes
    std::function<void(bool)> setToolBarEnabled; // ToolBar1
    std::function<int()> pollLimit;              // the hidden ComboBox2's value
    std::function<std::string()> device;         // the device of PortNumber
    std::function<std::string()> bandText;       // the band choice CBFrenq
    std::function<std::string()> bandLowEdgeText;
};

// The main window's side of test mode: the test command (N13Click) with its
// dialog TFtest on the MSComm2 link, and the test-frequency command (N14Click)
// with TFTestFrenq. Both dialogs are created once, here, and reused.
class TestModeController : private TestModeListener {
public:
    TestModeController(QWidget* mainWindow, TestModeHost host, RadioImage& image, const LanguageTexts& texts,
                       Prompts& prompts, StepScheduler& scheduler, SerialControl& MSComm2,
                       std::string serviceString = kDefaultServiceString);
    ~TestModeController() override;

    void N13Click();
    void N14Click();

    TFtest& testDialog() { return *FTest_; }
    TestModeLink& link() { return *link_; }

private:
    void testModeEntered() override;
    void testModeFailed(const ExchangeFailure& failure) override;
    void testModeLeft() override;

    TestModeHost host_;
    RadioImage& image_;
    const LanguageTexts& texts_;
    Prompts& prompts_;
    std::unique_ptr<TFtest> FTest_;
    std::unique_ptr<TFTestFrenq> FTestFrenq_;
    std::unique_ptr<TestModeLink> link_;
};

} // namespace lowband
