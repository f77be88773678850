#include "testmode/qt/TestModeController.h"

#include "testmode/TestChannelList.h"

namespace lowband {

TestModeController::TestModeController(QWidget* mainWindow, TestModeHost host, RadioImage& image,
                                       const LanguageTexts& texts, Prompts& prompts, StepScheduler& scheduler,
                                       SerialControl& MSComm2, std::string serviceString)
    : host_(std::move(host)), image_(image), texts_(texts), prompts_(prompts),
      FTest_(std::make_unique<TFtest>(texts, prompts, mainWindow)),
      FTestFrenq_(std::make_unique<TFTestFrenq>(image, texts, prompts, host_.bandText, host_.bandLowEdgeText,
                                                mainWindow)),
      link_(std::make_unique<TestModeLink>(scheduler, MSComm2, image, static_cast<TestModeListener&>(*this),
                                           *FTest_, host_.pollLimit, std::move(serviceString))) {
    FTest_->attach(*link_);
    FTest_->setWindowModality(Qt::WindowModal);
    QObject::connect(FTest_.get(), &QDialog::finished, FTest_.get(), [this] { link_->dialogClosed(); });
}

TestModeController::~TestModeController() = default;

void TestModeController::N13Click() {
    if (link_->running()) {
        return; // an entry is under way (the menu stays usable while it runs)
    }
    if (!host_.radioWasRead()) {
        prompts_.ask({PromptKind::Plain, "LReaded", kApplicationTitle, texts_.text("LReaded"), {}});
        return;
    }
    if (prompts_.ask(
            {PromptKind::QuestionYesNo, "MsgOnline", host_.caption(), texts_.text("MsgOnline"), {}}) !=
        PromptAnswer::Yes) {
        return;
    }
    host_.setToolBarEnabled(false);
    FTest_->setChannelLines(TestChannelLines(image_));
    const std::string device = host_.device();
    SerialOpenError error;
    if (!link_->start(device, error)) {
        prompts_.ask({PromptKind::Error, "MsgComError", kApplicationTitle, texts_.text("MsgComError"),
                      error.device + ": " + error.detail});
        host_.setToolBarEnabled(true);
    }
}

void TestModeController::N14Click() {
    FTestFrenq_->open();
}

void TestModeController::testModeEntered() {
    FTest_->enterReadyMode();
    FTest_->open();
}

void TestModeController::testModeFailed(const ExchangeFailure& failure) {
    prompts_.ask(
        {PromptKind::Error, failure.textKey, host_.caption(), texts_.text(failure.textKey), failure.detail});
    FTest_->enterFailureMode();
}

void TestModeController::testModeLeft() {
    host_.setToolBarEnabled(true);
    if (FTest_->isVisible()) {
        FTest_->closeFromTestMode();
    }
}

} // namespace lowband
