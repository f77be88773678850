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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lowband {

namespace {

// Hands the widget back with its own type, so that creating, parenting, naming and storing it fit
// in one expression. The object name is what findChild and style sheets can find it by.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The dialog at its designed size: every control where the design puts it.
constexpr QSize kDesignedSize(475, 473 + 68); // the note's room below the panel
constexpr int kNoteHeight = 40;
constexpr QMargins kDialogMargins(10, 16, 10, 16);
constexpr int kBetweenParts = 7;
// Margins of the channel group itself and not of its grid, whose own margins are zero. applyTexts
// sets them again after each change of the title.
constexpr QMargins kChannelRows(13, 19, 14, 13);
constexpr int kChannelRowSpacing = 5;
constexpr int kChannelGroupHeight = 81;
constexpr int kChannelListWidth = 289;
constexpr int kToneListWidth = 89;
constexpr int kChannelButtonWidth = 65;
constexpr QMargins kPanelMargins(14, 7, 14, 16);
constexpr int kItemsHeight = 114;
constexpr int kItemsToValue = 15;
constexpr QMargins kAdjustingMargins(2, 0, 3, 0);
constexpr int kValueToSteps = 10;
constexpr QMargins kValueMargins(7, 4, 8, 7);
constexpr int kScaleHeight = 13;
constexpr QSize kValueBarSize(266, 41);
constexpr QSize kStepButtonsSize(46, 43);
constexpr QSize kStepSize(83, 30);
constexpr int kValueToLog = 11;
constexpr int kLogHeight = 78;
constexpr QSize kCloseSize(75, 25);
constexpr QMargins kClosingMargins(2, 0, 14, 0);

// The bytes are read as UTF-8; a std::string in another encoding would come out with wrong
// letters.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* label(QWidget* parent, const char* name) {
    return named(new QLabel(parent), name);
}

} // namespace

// Builds the widgets from the outer groups inwards, then the layouts, the tab order and the
// connections, and fills in the captions last, because applyTexts touches nearly every widget. The
// window flags ask for a title but no close button. link_ and recorder_ are still null afterwards:
// attach has to be called before a button can start anything, since the slots use both pointers
// without a check.
TestModeDialog::TestModeDialog(const LanguageTexts& texts, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), texts_(texts),
      prompts_(prompts) {
    setObjectName("testModeDialog");
    QFont font("Arial");
    // A size in pixels keeps the text in step with the fixed pixel sizes above. A size in points
    // would grow or shrink with the screen's resolution.
    font.setPixelSize(11);
    setFont(font);

    channelGroup_ = named(new QGroupBox(this), "channelGroup");
    channelLabel_ = label(channelGroup_, "channelLabel");
    testChannelList_ = named(new QComboBox(channelGroup_), "testChannelList");
    testChannelList_->setMinimumWidth(kChannelListWidth);
    toneLabel_ = label(channelGroup_, "toneLabel");
    toneList_ = named(new QComboBox(channelGroup_), "toneList");
    toneList_->setMaxVisibleItems(20);
    // The entry's text is also the value: startOnChannel passes the current text to the exchange
    // and to the recorder. Another spelling here would change what they receive.
    for (const char* tone : kTestTones) {
        toneList_->addItem(tone);
    }
    toneList_->setCurrentIndex(0);
    receiveIndicator_ = named(new QRadioButton(channelGroup_), "receiveIndicator");
    // Radio buttons with the same parent exclude each other, so checking one indicator unchecks
    // the other. applyModes relies on this and only ever checks one.
    receiveIndicator_->setChecked(true);
    transmitIndicator_ = named(new QRadioButton(channelGroup_), "transmitIndicator");
    setButton_ = named(new QPushButton(channelGroup_), "setButton");
    fineAdjustButton_ = named(new QPushButton(channelGroup_), "fineAdjustButton");
    toneList_->setFixedWidth(kToneListWidth);
    for (QPushButton* button : {setButton_, fineAdjustButton_}) {
        button->setFixedWidth(kChannelButtonWidth);
    }
    auto* channelRows = new QGridLayout(channelGroup_);
    // The room around the rows comes from the group's own contents margins, so the grid must not
    // add the style's default margins to it.
    channelRows->setContentsMargins(0, 0, 0, 0);
    channelRows->setVerticalSpacing(kChannelRowSpacing);
    channelGroup_->setFixedHeight(kChannelGroupHeight);
    channelRows->addWidget(channelLabel_, 0, 0);
    // The list spans columns 1 to 3, over the tone list and both indicators, which puts Set and
    // Fine adjust below each other in column 4.
    channelRows->addWidget(testChannelList_, 0, 1, 1, 3);
    channelRows->addWidget(setButton_, 0, 4);
    channelRows->addWidget(toneLabel_, 1, 0);
    channelRows->addWidget(toneList_, 1, 1);
    channelRows->addWidget(receiveIndicator_, 1, 2);
    channelRows->addWidget(transmitIndicator_, 1, 3);
    channelRows->addWidget(fineAdjustButton_, 1, 4);
    channelRows->setColumnStretch(1, 1);

    adjustmentPanel_ = named(new QFrame(this), "adjustmentPanel");
    adjustmentPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    adjustmentItems_ = named(new QGroupBox(adjustmentPanel_), "adjustmentItems");
    adjustmentChoice_ = new QButtonGroup(this);
    adjustmentChoice_->setObjectName("adjustmentChoice");
    // Three columns, filled top to bottom.
    constexpr int kRowsPerColumn = 3;
    adjustmentItems_->setFixedHeight(kItemsHeight);
    auto* items = new QGridLayout(adjustmentItems_);
    for (int item = 0; item < kAdjustItemCount; ++item) {
        auto* button = new QRadioButton(adjustmentItems_);
        button->setObjectName(QString("adjustmentItem%1").arg(item));
        // With three rows to a column, item 4 lands in row 4 % 3 = 1 and column 4 / 3 = 1, the
        // middle of the second column.
        items->addWidget(button, item % kRowsPerColumn, item / kRowsPerColumn);
        // The id is the item's number. chooseItem receives it from idClicked, and applyTexts and
        // chooseItem find the button by it, so ids and item numbers must stay the same.
        adjustmentChoice_->addButton(button, item);
    }

    valueDisplay_ = named(new QFrame(adjustmentPanel_), "valueDisplay");
    valueDisplay_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    valueDisplay_->setLineWidth(2);
    valueMinimumLabel_ = label(valueDisplay_, "valueMinimumLabel");
    valueMinimumLabel_->setText("0");
    valueLabel_ = label(valueDisplay_, "valueLabel");
    valueMaximumLabel_ = label(valueDisplay_, "valueMaximumLabel");
    valueMaximumLabel_->setText("255");
    valueBar_ = named(new QProgressBar(valueDisplay_), "valueBar");
    valueBar_->setFixedSize(kValueBarSize);
    // The two end labels say 0 and 255 as fixed texts, so a change of this range has to be made
    // there too.
    valueBar_->setRange(0, 255);
    valueBar_->setTextVisible(false);
    // Needs both the bar and the value label, so it can't move above their creation.
    clearValue();
    stepButtons_ = named(new StepButtons(valueDisplay_), "stepButtons");
    stepButtons_->setFixedSize(kStepButtonsSize);
    // The scale over the bar, the arrows beside the bar.
    auto* scale = new QHBoxLayout;
    scale->addWidget(valueMinimumLabel_);
    scale->addStretch(1);
    scale->addWidget(valueLabel_);
    scale->addStretch(1);
    scale->addWidget(valueMaximumLabel_);
    for (QLabel* mark : {valueMinimumLabel_, valueLabel_, valueMaximumLabel_}) {
        mark->setFixedHeight(kScaleHeight);
    }
    auto* bar = new QVBoxLayout;
    bar->setSpacing(0);
    bar->addLayout(scale);
    bar->addWidget(valueBar_);
    auto* value = new QHBoxLayout(valueDisplay_);
    const int displayFrame = valueDisplay_->frameWidth();
    // A QFrame already keeps its frame width out of the area the layout gets. Taking it off here
    // makes the constants count from the outer edge: with a line width of 2, the margins 7, 4, 8,
    // 7 become 5, 2, 6, 5.
    value->setContentsMargins(kValueMargins -
                              QMargins(displayFrame, displayFrame, displayFrame, displayFrame));
    value->setSpacing(2);
    value->addLayout(bar);
    value->addWidget(stepButtons_, 0, Qt::AlignBottom);

    finishButton_ = named(new QPushButton(adjustmentPanel_), "finishButton");
    backButton_ = named(new QPushButton(adjustmentPanel_), "backButton");
    logLabel_ = label(adjustmentPanel_, "logLabel");
    log_ = named(new QPlainTextEdit(adjustmentPanel_), "log");
    log_->setMinimumHeight(kLogHeight);
    log_->setReadOnly(true);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setBackgroundRole(QPalette::Button);
    // A text field paints its background in the Base colour. Giving Base the colour of Button
    // makes the read-only log look like the panel and not like a field to type in.
    QPalette logPalette = log_->palette();
    logPalette.setColor(QPalette::Base, logPalette.color(QPalette::Button));
    log_->setPalette(logPalette);
    auto* steps = new QVBoxLayout;
    steps->setContentsMargins(0, 1, 0, 0);
    steps->setSpacing(3);
    for (QPushButton* button : {finishButton_, backButton_}) {
        button->setFixedSize(kStepSize);
        steps->addWidget(button);
    }
    // Takes up the spare height, so that Finish and Back stay at the top beside the value.
    steps->addStretch(1);
    auto* adjusting = new QHBoxLayout;
    adjusting->setContentsMargins(kAdjustingMargins);
    adjusting->setSpacing(kValueToSteps);
    adjusting->addWidget(valueDisplay_, 1);
    adjusting->addLayout(steps);
    auto* panel = new QVBoxLayout(adjustmentPanel_);
    const int panelFrame = adjustmentPanel_->frameWidth();
    panel->setContentsMargins(kPanelMargins - QMargins(panelFrame, panelFrame, panelFrame, panelFrame));
    panel->setSpacing(0);
    panel->addWidget(adjustmentItems_);
    panel->addSpacing(kItemsToValue);
    panel->addLayout(adjusting);
    panel->addSpacing(kValueToLog);
    panel->addWidget(logLabel_);
    panel->addWidget(log_, 1);

    comparisonLabel_ = label(this, "serviceComparison");
    comparisonLabel_->setWordWrap(true);
    // A hidden widget takes no room in the layout. The line appears only when enterReadyMode gets
    // a comparison.
    comparisonLabel_->hide();
    noteLabel_ = label(this, "serviceNoteLabel");
    note_ = named(new QPlainTextEdit(this), "serviceNote");
    note_->setFixedHeight(kNoteHeight);
    // Tab moves on to the next control instead of putting a tab character into the note, so the
    // keyboard can leave the field.
    note_->setTabChangesFocus(true);
    auto* service = new QVBoxLayout;
    service->setContentsMargins(kClosingMargins.left(), 0, kClosingMargins.right(), 0);
    service->setSpacing(2);
    service->addWidget(comparisonLabel_);
    service->addWidget(noteLabel_);
    service->addWidget(note_);

    closeButton_ = named(new QPushButton(this), "closeButton");
    closeHint_ = named(new QLabel(this), "closeHint");
    closeHint_->setWordWrap(true);
    closeHint_->hide();
    closeButton_->setFixedSize(kCloseSize);
    auto* closing = new QHBoxLayout;
    closing->setContentsMargins(kClosingMargins);
    closing->addWidget(closeHint_, 1);
    closing->addWidget(closeButton_);

    auto* dialog = new QVBoxLayout(this);
    dialog->setContentsMargins(kDialogMargins);
    dialog->setSpacing(kBetweenParts);
    dialog->addWidget(channelGroup_);
    dialog->addWidget(adjustmentPanel_, 1);
    dialog->addLayout(service);
    dialog->addLayout(closing);
    for (QPushButton* button : {setButton_, fineAdjustButton_, finishButton_, backButton_, closeButton_}) {
        // Push buttons in a QDialog are auto-default, so Enter pressed in another control could
        // click one of them. Switched off, Enter there starts no exchange and does not leave test
        // mode.
        button->setAutoDefault(false);
    }

    // Tab reads the channel group row by row: the channel and Set, then the
    // tone, the indicators and Fine adjust; the rest lies in creation order.
    QWidget* const channelRow[] = {testChannelList_,  setButton_,         toneList_,
                                   receiveIndicator_, transmitIndicator_, fineAdjustButton_};
    // setTabOrder places its second widget right after its first, so the pairs have to be linked
    // from front to back to form one chain of six.
    for (std::size_t i = 1; i < std::size(channelRow); ++i) {
        setTabOrder(channelRow[i - 1], channelRow[i]);
    }

    connect(setButton_, &QPushButton::clicked, this, &TestModeDialog::setChannel);
    connect(fineAdjustButton_, &QPushButton::clicked, this, &TestModeDialog::fineAdjust);
    connect(adjustmentChoice_, &QButtonGroup::idClicked, this, &TestModeDialog::chooseItem);
    connect(stepButtons_, &StepButtons::stepRequested, this, &TestModeDialog::stepValue);
    connect(finishButton_, &QPushButton::clicked, this, &TestModeDialog::finishAdjustment);
    connect(backButton_, &QPushButton::clicked, this, &TestModeDialog::goBack);
    connect(closeButton_, &QPushButton::clicked, this, &TestModeDialog::leaveTestMode);
    // The check covers a change of the text before attach. Clearing a written note in
    // enterReadyMode comes through here too, so the recorder also learns that the note is empty.
    connect(note_, &QPlainTextEdit::textChanged, this, [this] {
        if (recorder_ != nullptr) {
            recorder_->setNote(note_->toPlainText().toStdString());
        }
    });

    // Comes after the layouts and buttons, since it looks up each adjustment button by its id and
    // sets captions on widgets from every part of the dialog.
    applyTexts();
    resize(kDesignedSize);
}

// Can run again at any time: it replaces captions, tooltips and spoken names but leaves the modes,
// the choice and the value alone. Lines already in the log and the comparison keep the language
// they were written in.
void TestModeDialog::applyTexts() {
    setWindowTitle(qt(texts_.text("LFtestCaption")));
    channelGroup_->setTitle(qt(texts_.text("testmodal")));
    // The first row reaches into the room the style keeps for the title, as
    // designed; setting the title gives the group the style's margins again.
    channelGroup_->setContentsMargins(kChannelRows);
    channelLabel_->setText(qt(texts_.text("channel")));
    toneLabel_->setText(qt(texts_.text("CTCSS")));
    receiveIndicator_->setText(qt(texts_.text("RxIndicator")));
    transmitIndicator_->setText(qt(texts_.text("TxIndicator")));
    setButton_->setText(qt(texts_.text("Bset")));
    fineAdjustButton_->setText(qt(texts_.text("BMicro")));
    adjustmentItems_->setTitle(qt(texts_.text("MicroModal")));
    // The item number links three things: the button's id, the entry that adjustItemOf returns,
    // and the number the exchanges work with.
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
    noteLabel_->setText(qt(texts_.text("ServiceNoteLabel")));
    // With a buddy, the shortcut letter in a label's text moves the focus to the field beside it.
    noteLabel_->setBuddy(note_);
    channelLabel_->setBuddy(testChannelList_);
    toneLabel_->setBuddy(toneList_);
    for (QLabel* widget : {channelLabel_, toneLabel_, logLabel_}) {
        widget->adjustSize();
    }
    applyAccessibleTexts();
}

// What a screen reader says: a list would say its current item, not its label,
// and a Chinese text's "(&S)" would be read out as "(S)".
void TestModeDialog::applyAccessibleTexts() {
    auto spoken = [this](const char* key) { return qt(windowTitleText(texts_.text(key))); };
    // A label and its field share a key, so both are announced with the same words. The log and
    // the value bar use keys of their own that no visible caption has. A new control with a
    // caption or a value needs an entry here as well.
    const std::pair<QWidget*, const char*> named[] = {{channelLabel_, "channel"},
                                                      {testChannelList_, "channel"},
                                                      {toneLabel_, "CTCSS"},
                                                      {toneList_, "CTCSS"},
                                                      {setButton_, "Bset"},
                                                      {fineAdjustButton_, "BMicro"},
                                                      {finishButton_, "Bfinish"},
                                                      {backButton_, "Bcannel"},
                                                      {noteLabel_, "ServiceNoteLabel"},
                                                      {note_, "ServiceNoteLabel"},
                                                      {closeButton_, "Bclose"},
                                                      {log_, "AccTestLog"},
                                                      {valueBar_, "AccAlignmentValue"}};
    for (const auto& [widget, key] : named) {
        widget->setAccessibleName(spoken(key));
    }
    stepButtons_->applyTexts(texts_);
}

// The order of the lines matters: startOnChannel turns the list's index into the channel's
// position. With no lines the current index is -1; otherwise Qt selects the first line as soon as
// it is added.
void TestModeDialog::setChannelLines(const std::vector<std::string>& lines) {
    testChannelList_->clear();
    for (const std::string& line : lines) {
        testChannelList_->addItem(qt(line));
    }
}

// A new entry shows nothing of the radio of the last one.
void TestModeDialog::enterReadyMode(const std::optional<std::string>& comparison) {
    clearValue();
    closeHint_->hide();
    // Emits textChanged when there was text, which passes the empty note on to the recorder if one
    // is attached.
    note_->clear();
    comparisonLabel_->setText(qt(comparison.value_or("")));
    comparisonLabel_->setVisible(comparison.has_value());
    // Changing modes_ alone moves nothing on the screen. As in the other mode changes here,
    // applyModes has to follow to carry the new state to the widgets.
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

// Ends the dialog through done, which doesn't go through reject. The flag is up only for that
// call, so that a close event arriving meanwhile is let through, and it is down again before the
// next entry, when closeEvent has to refuse once more.
void TestModeDialog::closeFromTestMode() {
    closing_ = true;
    done(QDialog::Accepted);
    closing_ = false;
}

// QDialog calls this for Escape. The base version isn't called, since it would hide the dialog;
// only the hint appears.
void TestModeDialog::reject() {
    showCloseHint();
}

// An ignored close event keeps the window open. While closing_ is set the event keeps its accepted
// state and the window may close.
void TestModeDialog::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();
        showCloseHint();
    }
}

// The hint stays until the next enterReadyMode. The focus goes to Close only if the current mode
// has it enabled, because a disabled button can't take it.
void TestModeDialog::showCloseHint() {
    closeHint_->show();
    if (closeButton_->isEnabled()) {
        closeButton_->setFocus();
    }
}

// Runs at each show and not only the first. A mode set before the show is therefore followed by
// opening() here, so ready or failure mode has to be entered after the dialog is shown.
void TestModeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    modes_.opening();
    applyModes();
    if (testChannelList_->count() > 0) {
        testChannelList_->setCurrentIndex(0);
    }
}

// There is no default case, so a compiler can warn about an enumerator without one. applyModes
// uses the result unchecked, so each new TestControl needs its case here before it is counted in
// kTestControlCount.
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

// The one place where the state in modes_ reaches the widgets; nothing else here enables or
// disables them. The loop casts 0 to kTestControlCount - 1 to TestControl, so the enumerators have
// to be numbered from 0 without gaps.
void TestModeDialog::applyModes() {
    for (int i = 0; i < kTestControlCount; ++i) {
        const auto which = static_cast<TestControl>(i);
        control(which)->setEnabled(modes_.enabled(which));
    }
    (modes_.indicator() == TestDialogModes::Indicator::Receive ? receiveIndicator_ : transmitIndicator_)
        ->setChecked(true);
    if (modes_.takeChoiceCleared()) {
        // An exclusive group doesn't let its checked button be unchecked, so exclusivity is lifted
        // while all are cleared and then restored. setChecked emits no idClicked, so no item is
        // chosen by this.
        adjustmentChoice_->setExclusive(false);
        for (QAbstractButton* button : adjustmentChoice_->buttons()) {
            button->setChecked(false);
        }
        adjustmentChoice_->setExclusive(true);
    }
}

// The bar ignores a value outside its range of 0 to 255 and would keep the old one, while the
// label shows any number.
void TestModeDialog::showValue(int value) {
    valueBar_->setValue(value);
    valueLabel_->setText(QString::number(value));
    valueLabel_->adjustSize();
}

void TestModeDialog::addLogLine(const std::string& line) {
    log_->appendPlainText(qt(line));
}

// Shared by Set and Fine adjust, which differ only in the member function they pass. The exchange
// gets the channel's position counted from 1: the third line has index 2 and is passed as 3. The
// tone text is a temporary that ends with the call, so an exchange must copy the string_view's
// characters if it needs them later. A result other than NoTestChannel or Started leaves the
// dialog as it is.
void TestModeDialog::startOnChannel(
    AlignmentExchanges::Start (AlignmentExchanges::*exchange)(int, std::string_view)) {
    // currentIndex is -1 with an empty list: position 0, which the exchanges refuse.
    const auto started = (link_->alignment().*exchange)(testChannelList_->currentIndex() + 1,
                                                        toneList_->currentText().toStdString());
    if (started == AlignmentExchanges::Start::NoTestChannel) {
        prompts_.ask({PromptKind::Plain, "NoTestFrenq", texts_.text("Caption"), texts_.text("NoTestFrenq"), {}});
    } else if (started == AlignmentExchanges::Start::Started) {
        // Only an exchange that started is recorded, so a refused or held-back click leaves no
        // entry for a channel that was not used.
        recorder_->testChannelUsed(testChannelList_->currentText().toStdString(),
                                   toneList_->currentText().toStdString());
    }
}

void TestModeDialog::setChannel() {
    startOnChannel(&AlignmentExchanges::set);
}

void TestModeDialog::fineAdjust() {
    startOnChannel(&AlignmentExchanges::fineAdjust);
}

// An empty optional means that there is nothing to report.
void TestModeDialog::reportIfNotStored(const std::optional<TextMessage>& failure) {
    if (failure) {
        addLogLine(texts_.text(*failure));
    }
}

void TestModeDialog::chooseItem(int item) {
    // Qt has already checked the clicked button when this runs. If item 5 is clicked while the
    // exchange for item 2 is running, the group would show 5, so button 2 is checked again. That
    // emits no idClicked and so doesn't lead back here.
    if (link_->alignment().choose(item) == AlignmentExchanges::Start::HeldBack) {
        // The running exchange keeps its item; the group shows that one.
        adjustmentChoice_->button(link_->alignment().adjustItem())->setChecked(true);
    }
}

// The display does not move yet. It changes when stepAnswered brings the value.
void TestModeDialog::stepValue(int direction) {
    link_->alignment().step(direction);
}

void TestModeDialog::finishAdjustment() {
    link_->alignment().finish();
}

// Changes only the dialog's mode; no call goes to the link, unlike in finishAdjustment.
void TestModeDialog::goBack() {
    modes_.back();
    applyModes();
}

// The dialog stays open for now. It goes when closeFromTestMode is called.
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

// The recorder hears of the choice and its first value before the display changes. The log gets
// the item's name here, and the numbers follow from stepAnswered. The item's own receiveIndicator
// flag decides which of the two indicators lights up.
void TestModeDialog::valueShown(int item, int value) {
    recorder_->chosen(item, value);
    showValue(value);
    addLogLine(texts_.text(adjustItemOf(item).textKey));
    modes_.adjusting(item, adjustItemOf(item).receiveIndicator ? TestDialogModes::Indicator::Receive
                                                               : TestDialogModes::Indicator::Transmit);
    applyModes();
}

// Steps are logged but not passed to the recorder, which gets the final value in finished.
void TestModeDialog::stepAnswered(int value) {
    showValue(value);
    addLogLine(std::to_string(value));
}

// The recorder gets both the value as shown and the byte for the radio. The shown value is read
// from the exchanges at this moment, so they must still hold it for this item when they call. If
// the record can't be stored, a second log line says so after the one for the stored value.
void TestModeDialog::finished(int item, std::uint8_t radioByte) {
    modes_.afterFinish();
    applyModes();
    addLogLine(texts_.text("ValueStored"));
    reportIfNotStored(recorder_->stored(item, link_->alignment().shownValue(), radioByte));
}

} // namespace lowband
