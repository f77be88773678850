// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/qt/TestModeDialog.h"

#include "testmode/AlignmentExchanges.h"
#include "testmode/TestFrames.h"
#include "testmode/TestModeLink.h"
#include "testmode/qt/StepButtons.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace lowband {

namespace {

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* label(QWidget* parent, const char* name, int x, int y) {
    auto* widget = named(new QLabel(parent), name);
    widget->move(x, y);
    return widget;
}

} // namespace

TestModeDialog::TestModeDialog(const LanguageTexts& texts, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), texts_(texts),
      prompts_(prompts) {
    setObjectName("testModeDialog");
    QFont font("Arial");
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(475, 473);

    channelGroup_ = named(new QGroupBox(this), "channelGroup");
    channelGroup_->setGeometry(10, 16, 455, 81);
    channelLabel_ = label(channelGroup_, "channelLabel", 13, 24);
    testChannelList_ = named(new QComboBox(channelGroup_), "testChannelList");
    testChannelList_->setGeometry(80, 21, 289, 21);
    toneLabel_ = label(channelGroup_, "toneLabel", 13, 50);
    toneList_ = named(new QComboBox(channelGroup_), "toneList");
    toneList_->setGeometry(80, 47, 89, 21);
    toneList_->setMaxVisibleItems(20);
    for (const char* tone : kTestTones) {
        toneList_->addItem(tone);
    }
    toneList_->setCurrentIndex(0);
    receiveIndicator_ = named(new QRadioButton(channelGroup_), "receiveIndicator");
    receiveIndicator_->setGeometry(177, 50, 95, 17);
    receiveIndicator_->setChecked(true);
    transmitIndicator_ = named(new QRadioButton(channelGroup_), "transmitIndicator");
    transmitIndicator_->setGeometry(277, 50, 95, 17);
    setButton_ = named(new QPushButton(channelGroup_), "setButton");
    setButton_->setGeometry(376, 19, 65, 22);
    fineAdjustButton_ = named(new QPushButton(channelGroup_), "fineAdjustButton");
    fineAdjustButton_->setGeometry(376, 46, 65, 22);

    adjustmentPanel_ = named(new QFrame(this), "adjustmentPanel");
    adjustmentPanel_->setGeometry(10, 104, 455, 321);
    adjustmentPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    adjustmentItems_ = named(new QGroupBox(adjustmentPanel_), "adjustmentItems");
    adjustmentItems_->setGeometry(14, 7, 427, 114);
    adjustmentChoice_ = new QButtonGroup(this);
    adjustmentChoice_->setObjectName("adjustmentChoice");
    // Three columns, filled top to bottom.
    constexpr int kRowsPerColumn = 3;
    for (int item = 0; item < kAdjustItemCount; ++item) {
        auto* button = new QRadioButton(adjustmentItems_);
        button->setObjectName(QString("adjustmentItem%1").arg(item));
        button->setGeometry(10 + (item / kRowsPerColumn) * 139, 22 + (item % kRowsPerColumn) * 29, 135, 20);
        adjustmentChoice_->addButton(button, item);
    }

    valueDisplay_ = named(new QFrame(adjustmentPanel_), "valueDisplay");
    valueDisplay_->setGeometry(16, 136, 329, 65);
    valueDisplay_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    valueDisplay_->setLineWidth(2);
    valueMinimumLabel_ = label(valueDisplay_, "valueMinimumLabel", 6, 4);
    valueMinimumLabel_->setText("0");
    valueLabel_ = label(valueDisplay_, "valueLabel", 128, 4);
    valueMaximumLabel_ = label(valueDisplay_, "valueMaximumLabel", 254, 4);
    valueMaximumLabel_->setText("255");
    valueBar_ = named(new QProgressBar(valueDisplay_), "valueBar");
    valueBar_->setGeometry(7, 17, 266, 41);
    valueBar_->setRange(0, 255);
    valueBar_->setTextVisible(false);
    clearValue();
    stepButtons_ = named(new StepButtons(valueDisplay_), "stepButtons");
    stepButtons_->setGeometry(275, 15, 46, 43);

    finishButton_ = named(new QPushButton(adjustmentPanel_), "finishButton");
    finishButton_->setGeometry(355, 137, 83, 30);
    backButton_ = named(new QPushButton(adjustmentPanel_), "backButton");
    backButton_->setGeometry(355, 170, 83, 30);
    logLabel_ = label(adjustmentPanel_, "logLabel", 13, 212);
    log_ = named(new QPlainTextEdit(adjustmentPanel_), "log");
    log_->setGeometry(14, 227, 427, 78);
    log_->setReadOnly(true);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setBackgroundRole(QPalette::Button);
    QPalette logPalette = log_->palette();
    logPalette.setColor(QPalette::Base, logPalette.color(QPalette::Button));
    log_->setPalette(logPalette);

    closeButton_ = named(new QPushButton(this), "closeButton");
    closeButton_->setGeometry(376, 432, 75, 25);
    closeHint_ = named(new QLabel(this), "closeHint");
    closeHint_->setGeometry(12, 432, 356, 25);
    closeHint_->setWordWrap(true);
    closeHint_->hide();
    for (QPushButton* button : {setButton_, fineAdjustButton_, finishButton_, backButton_, closeButton_}) {
        button->setAutoDefault(false);
    }

    connect(setButton_, &QPushButton::clicked, this, &TestModeDialog::setChannel);
    connect(fineAdjustButton_, &QPushButton::clicked, this, &TestModeDialog::fineAdjust);
    connect(adjustmentChoice_, &QButtonGroup::idClicked, this, &TestModeDialog::chooseItem);
    connect(stepButtons_, &StepButtons::stepRequested, this, &TestModeDialog::stepValue);
    connect(finishButton_, &QPushButton::clicked, this, &TestModeDialog::finishAdjustment);
    connect(backButton_, &QPushButton::clicked, this, &TestModeDialog::goBack);
    connect(closeButton_, &QPushButton::clicked, this, &TestModeDialog::leaveTestMode);

    applyTexts();
}

void TestModeDialog::applyTexts() {
    setWindowTitle(qt(texts_.text("LFtestCaption")));
    channelGroup_->setTitle(qt(texts_.text("testmodal")));
    channelLabel_->setText(qt(texts_.text("channel")));
    toneLabel_->setText(qt(texts_.text("CTCSS")));
    receiveIndicator_->setText(qt(texts_.text("RxIndicator")));
    transmitIndicator_->setText(qt(texts_.text("TxIndicator")));
    setButton_->setText(qt(texts_.text("Bset")));
    fineAdjustButton_->setText(qt(texts_.text("BMicro")));
    adjustmentItems_->setTitle(qt(texts_.text("MicroModal")));
    for (int item = 0; item < kAdjustItemCount; ++item) {
        const QString text = qt(texts_.text(adjustItemOf(item).textKey));
        adjustmentChoice_->button(item)->setText(text);
        adjustmentChoice_->button(item)->setToolTip(text); // long texts do not fit a third of the group
    }
    finishButton_->setText(qt(texts_.text("Bfinish")));
    backButton_->setText(qt(texts_.text("Bcannel")));
    logLabel_->setText(qt(texts_.text("Linfor")));
    closeButton_->setText(qt(texts_.text("Bclose")));
    closeHint_->setText(qt(texts_.text("CloseHint")));
    channelLabel_->setBuddy(testChannelList_);
    toneLabel_->setBuddy(toneList_);
    for (QLabel* widget : {channelLabel_, toneLabel_, logLabel_}) {
        widget->adjustSize();
    }
}

void TestModeDialog::setChannelLines(const std::vector<std::string>& lines) {
    testChannelList_->clear();
    for (const std::string& line : lines) {
        testChannelList_->addItem(qt(line));
    }
}

// A new entry shows nothing of the radio of the last one.
void TestModeDialog::enterReadyMode() {
    clearValue();
    closeHint_->hide();
    modes_.ready();
    applyModes();
}

void TestModeDialog::clearValue() {
    valueBar_->setValue(0);
    valueLabel_->setText("132");
    valueLabel_->adjustSize();
}

void TestModeDialog::enterFailureMode() {
    modes_.failure();
    applyModes();
}

void TestModeDialog::closeFromTestMode() {
    closing_ = true;
    done(QDialog::Accepted);
    closing_ = false;
}

void TestModeDialog::reject() {
    showCloseHint();
}

void TestModeDialog::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();
        showCloseHint();
    }
}

void TestModeDialog::showCloseHint() {
    closeHint_->show();
    if (closeButton_->isEnabled()) {
        closeButton_->setFocus();
    }
}

void TestModeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    modes_.opening();
    applyModes();
    if (testChannelList_->count() > 0) {
        testChannelList_->setCurrentIndex(0);
    }
}

QWidget* TestModeDialog::control(TestControl which) const {
    switch (which) {
    case TestControl::ChannelGroup:
        return channelGroup_;
    case TestControl::TestChannelList:
        return testChannelList_;
    case TestControl::ToneList:
        return toneList_;
    case TestControl::SetButton:
        return setButton_;
    case TestControl::FineAdjustButton:
        return fineAdjustButton_;
    case TestControl::AdjustmentItems:
        return adjustmentItems_;
    case TestControl::ValueDisplay:
        return valueDisplay_;
    case TestControl::ValueBar:
        return valueBar_;
    case TestControl::StepButtons:
        return stepButtons_;
    case TestControl::FinishButton:
        return finishButton_;
    case TestControl::BackButton:
        return backButton_;
    case TestControl::CloseButton:
        return closeButton_;
    }
    return nullptr;
}

void TestModeDialog::applyModes() {
    for (int i = 0; i < kTestControlCount; ++i) {
        const auto which = static_cast<TestControl>(i);
        control(which)->setEnabled(modes_.enabled(which));
    }
    (modes_.indicator() == TestDialogModes::Indicator::Receive ? receiveIndicator_ : transmitIndicator_)
        ->setChecked(true);
    if (modes_.takeChoiceCleared()) {
        adjustmentChoice_->setExclusive(false);
        for (QAbstractButton* button : adjustmentChoice_->buttons()) {
            button->setChecked(false);
        }
        adjustmentChoice_->setExclusive(true);
    }
}

void TestModeDialog::showValue(int value) {
    valueBar_->setValue(value);
    valueLabel_->setText(QString::number(value));
    valueLabel_->adjustSize();
}

void TestModeDialog::addLogLine(const std::string& line) {
    log_->appendPlainText(qt(line));
}

void TestModeDialog::startOnChannel(
    AlignmentExchanges::Start (AlignmentExchanges::*exchange)(int, std::string_view)) {
    // currentIndex is -1 with an empty list: position 0, which the exchanges refuse.
    const auto started = (link_->alignment().*exchange)(testChannelList_->currentIndex() + 1,
                                                        toneList_->currentText().toStdString());
    if (started == AlignmentExchanges::Start::NoTestChannel) {
        prompts_.ask({PromptKind::Plain, "NoTestFrenq", kApplicationTitle, texts_.text("NoTestFrenq"), {}});
    }
}

void TestModeDialog::setChannel() {
    startOnChannel(&AlignmentExchanges::set);
}

void TestModeDialog::fineAdjust() {
    startOnChannel(&AlignmentExchanges::fineAdjust);
}

void TestModeDialog::chooseItem(int item) {
    if (link_->alignment().choose(item) == AlignmentExchanges::Start::HeldBack) {
        // The running exchange keeps its item; the group shows that one.
        adjustmentChoice_->button(link_->alignment().adjustItem())->setChecked(true);
    }
}

void TestModeDialog::stepValue(int direction) {
    link_->alignment().step(direction);
}

void TestModeDialog::finishAdjustment() {
    link_->alignment().finish();
}

void TestModeDialog::goBack() {
    modes_.back();
    applyModes();
}

void TestModeDialog::leaveTestMode() {
    link_->leaveTestMode();
}

void TestModeDialog::setDone() {
    addLogLine(texts_.text("MsgoperatingSuccess"));
    modes_.setDone();
    applyModes();
}

void TestModeDialog::choosingOpened() {
    modes_.choosing();
    applyModes();
    addLogLine(texts_.text("Turning"));
}

void TestModeDialog::valueShown(int item, int value) {
    showValue(value);
    addLogLine(texts_.text(adjustItemOf(item).textKey));
    modes_.adjusting(item, adjustItemOf(item).receiveIndicator ? TestDialogModes::Indicator::Receive
                                                               : TestDialogModes::Indicator::Transmit);
    applyModes();
}

void TestModeDialog::stepAnswered(int value) {
    showValue(value);
    addLogLine(std::to_string(value));
}

void TestModeDialog::finished(int, std::uint8_t) {
    modes_.afterFinish();
    applyModes();
    addLogLine(texts_.text("ValueStored"));
}

} // namespace lowband
