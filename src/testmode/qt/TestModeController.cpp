// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/qt/TestModeController.h"

#include "files/qt/PrinterCanvas.h"
#include "files/qt/QtFileDialogs.h"
#include "testmode/ServiceReport.h"
#include "testmode/TestChannelList.h"

#include <QAction>

namespace lowband {

// Takes the program into test mode and out again, and opens the test-frequency table and the
// service records. enterTestMode asks the user, takes the busy lock and starts the link, which
// reports back through testModeEntered, testModeFailed and testModeLeft. The lock is held from
// before the start until testModeLeft, or until the port fails to open. The recorder begins with
// the alignment values read at entry and ends with those the link holds at leaving.
TestModeController::TestModeController(QWidget* mainWindow, ChannelScreen& channels, BusyLock& busyLock,
                                       PortChoice& port, PollLimit& pollLimit, const LanguageTexts& texts,
                                       Prompts& prompts, std::string serviceString)
    : TestModeController(mainWindow, channels, busyLock, port, pollLimit, texts, prompts,
                         std::move(serviceString), testPort, scheduler_) {}

// link_ is declared last, so the dialog it refers to exists before it and is destroyed after it.
// The lambda keeps a reference to pollLimit and asks it at each call, so that object must outlive
// the controller.
TestModeController::TestModeController(QWidget* mainWindow, ChannelScreen& channels, BusyLock& busyLock,
                                       PortChoice& port, PollLimit& pollLimit, const LanguageTexts& texts,
                                       Prompts& prompts, std::string serviceString, SerialControl& serial,
                                       StepScheduler& scheduler)
    : channels_(channels), busyLock_(busyLock), port_(port), texts_(texts), prompts_(prompts),
      mainWindow_(mainWindow), serviceRecordsAction_(new QAction(mainWindow)),
      fileDialogs_(std::make_unique<QtFileDialogs>(mainWindow)),
      printer_(std::make_unique<PrinterCanvas>(PrinterCanvas::defaultPrinter(texts))),
      testDialog_(std::make_unique<TestModeDialog>(texts, prompts, mainWindow)),
      testFrequencyDialog_(std::make_unique<TestFrequencyDialog>(channels, texts, prompts, mainWindow)),
      link_(std::make_unique<TestModeLink>(
          scheduler, serial, channels.image(), static_cast<TestModeListener&>(*this), *testDialog_,
          [&pollLimit] { return pollLimit.pollLimit(); }, std::move(serviceString))) {
    // Link and dialog need each other: the link received the dialog when it was built, and the
    // dialog gets the link only now.
    testDialog_->attach(*link_, recorder_);
    testDialog_->setWindowModality(Qt::WindowModal);
    // Accepting and rejecting both emit finished, so the link hears of either end.
    QObject::connect(testDialog_.get(), &QDialog::finished, testDialog_.get(),
                     [this] { link_->dialogClosed(); });
    serviceRecordsAction_->setObjectName("serviceRecordsAction");
    QObject::connect(serviceRecordsAction_, &QAction::triggered, serviceRecordsAction_,
                     [this] { showServiceRecords(); });
}

TestModeController::~TestModeController() = default;

void TestModeController::enterTestMode() {
    if (link_->running()) {
        return; // an entry is under way (the menu stays usable while it runs)
    }
    // Refusals up to the question come before the lock, so returning needs no release.
    if (!channels_.radioWasRead()) {
        prompts_.ask({PromptKind::Plain, "LReaded", texts_.text("Caption"), texts_.text("LReaded"), {}});
        return;
    }
    if (prompts_.ask(
            {PromptKind::QuestionYesNo, "MsgOnline", texts_.text("Caption"), texts_.text("MsgOnline"), {}}) !=
        PromptAnswer::Yes) {
        return;
    }
    busyLock_.lock(BusyScope::TestMode);
    testDialog_->setChannelLines(testChannelLines(channels_.image()));
    port_.exchangeStarting();
    const std::string device = port_.portDevice();
    SerialOpenError error;
    // A port that does not open ends the entry at once, with no dialog shown; the lock taken above
    // must be given back here or it would stay held.
    if (!link_->start(device, error)) {
        prompts_.ask({PromptKind::Error, "MsgComError", texts_.text("Caption"), texts_.text("MsgComError"),
                      texts_.text(error.cause())});
        busyLock_.release(BusyScope::TestMode);
    }
}

void TestModeController::recordServiceIn(const std::filesystem::path& folder) {
    // Recorder and serviceFolder_ must name the same folder, as showServiceRecords reads from the
    // latter what the former stores.
    recorder_ = ServiceRecorder(ServiceRecordStore(folder));
    serviceFolder_ = folder;
}

void TestModeController::showServiceRecords() {
    const ServiceRecordStore store(serviceFolder_);
    if (store.list().empty()) {
        prompts_.ask({PromptKind::Information, "ServiceNoRecords", texts_.text("Caption"),
                      texts_.text("ServiceNoRecords"), serviceFolder_.string()});
        return;
    }
    // Built anew for each showing; the assignment destroys the dialog of the previous call.
    serviceRecords_ = std::make_unique<ServiceRecordsDialog>(store, texts_, prompts_, *fileDialogs_,
                                                             *printer_, mainWindow_);
    serviceRecords_->open();
}

void TestModeController::editTestFrequencies() {
    // open() returns at once; the table is loaded from the image when the dialog is shown.
    testFrequencyDialog_->open();
}

void TestModeController::applyTexts() {
    // The constructor gives the action no text, so the menu entry has none until this has run
    // once.
    serviceRecordsAction_->setText(QString::fromStdString(texts_.text("serviceRecords")));
    testDialog_->applyTexts();
    testFrequencyDialog_->applyTexts();
}

void TestModeController::testModeEntered() {
    const AlignmentValues& alignment = link_->alignmentValuesRead();
    const std::optional<TextMessage> failure =
        recorder_.begin(link_->identification(), link_->device(), alignment);
    testDialog_->enterReadyMode(comparisonLine(recorder_.previous(), alignment, texts_));
    // A record that cannot be begun does not stop test mode; the reason only goes into the
    // dialog's log.
    if (failure) {
        testDialog_->addLogLine(texts_.text(*failure));
    }
    testDialog_->open();
}

void TestModeController::testModeFailed(const ExchangeFailure& failure) {
    prompts_.ask({PromptKind::Error, failure.textKey, texts_.text("Caption"), texts_.text(failure.textKey),
                  texts_.text(failure.detail)});
    // The busy lock stays held after a failure; testModeLeft releases it.
    testDialog_->enterFailureMode();
}

void TestModeController::testModeLeft() {
    // Released before the recorder ends, so a message about a failed store does not keep the
    // program locked while it waits for an answer.
    busyLock_.release(BusyScope::TestMode);
    if (const std::optional<TextMessage> failure = recorder_.end(link_->alignmentValuesRead())) {
        prompts_.ask({PromptKind::Error, "ServiceNotStored", texts_.text("Caption"), texts_.text(*failure), {}});
    }
    // The user may have closed the dialog already, or a failed entry may never have opened it.
    if (testDialog_->isVisible()) {
        testDialog_->closeFromTestMode();
    }
}

} // namespace lowband
