/*
 * Runs the dialog for testing and aligning a radio. Clicks become calls on the link's alignment
 * exchanges, and the outcomes arrive later through separate methods that show the value, write to
 * the log or change the mode. modes_ decides which controls are enabled; a change to it reaches
 * the widgets only through applyModes. The user cannot close the window directly: Button1 asks the
 * link to leave test mode, and closeFromTestMode does the closing. link_ must be set before a
 * control is used.
 */
#include "testmode/qt/TFtest.h"

#include "testmode/AlignmentExchanges.h"
#include "testmode/TestFrames.h"
#include "testmode/TestModeLink.h"
#include "testmode/qt/UpDownButtons.h"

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

// Hands the widget back with its own type, so that it can be created, named and stored in one
// expression.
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

// CustomizeWindowHint with only the title hint leaves out the close button, in keeping with reject
// and closeEvent, which do not let the user close the dialog.
TFtest::TFtest(const LanguageTexts& texts, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), texts_(texts),
      prompts_(prompts) {
    setObjectName("TFtest");
    QFont font("Arial");
    // A size in pixels, as the positions below are: a size in points would grow with the screen's
    // resolution and overrun the fixed boxes.
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(475, 473);

    GroupBox1 = named(new QGroupBox(this), "GroupBox1");
    GroupBox1->setGeometry(10, 16, 455, 81);
    Label1 = label(GroupBox1, "Label1", 13, 24);
    CBFrenq = named(new QComboBox(GroupBox1), "CBFrenq");
    CBFrenq->setGeometry(80, 21, 289, 21);
    Label2 = label(GroupBox1, "Label2", 13, 50);
    CBCtcss = named(new QComboBox(GroupBox1), "CBCtcss");
    CBCtcss->setGeometry(80, 47, 89, 21);
    CBCtcss->setMaxVisibleItems(20);
    for (const char* tone : kTestTones) {
        CBCtcss->addItem(tone);
    }
    CBCtcss->setCurrentIndex(0);
    RadioButton1 = named(new QRadioButton(GroupBox1), "RadioButton1");
    RadioButton1->setGeometry(177, 50, 95, 17);
    RadioButton1->setChecked(true);
    RadioButton2 = named(new QRadioButton(GroupBox1), "RadioButton2");
    RadioButton2->setGeometry(277, 50, 95, 17);
    Bset = named(new QPushButton(GroupBox1), "Bset");
    Bset->setGeometry(376, 19, 65, 22);
    BMicro = named(new QPushButton(GroupBox1), "BMicro");
    BMicro->setGeometry(376, 46, 65, 22);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setGeometry(10, 104, 455, 321);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    RG = named(new QGroupBox(Panel1), "RG");
    RG->setGeometry(14, 7, 427, 114);
    RGItems = new QButtonGroup(this);
    RGItems->setObjectName("RGItems");
    // Three columns, filled top to bottom.
    constexpr int kRowsPerColumn = 3;
    for (int item = 0; item < kAdjustItemCount; ++item) {
        auto* button = new QRadioButton(RG);
        button->setObjectName(QString("RGItem%1").arg(item));
        // Item 4, for example, has column 4 / 3 = 1 and row 4 % 3 = 1, so it sits at x = 10 + 139
        // = 149 and y = 22 + 29 = 51.
        button->setGeometry(10 + (item / kRowsPerColumn) * 139, 22 + (item % kRowsPerColumn) * 29, 135, 20);
        // The item number is the button's id, which idClicked passes to RGClick and by which
        // FormCreate finds the button.
        RGItems->addButton(button, item);
    }

    Panel2 = named(new QFrame(Panel1), "Panel2");
    Panel2->setGeometry(16, 136, 329, 65);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(2);
    Label5 = label(Panel2, "Label5", 6, 4);
    Label5->setText("0");
    Label7 = label(Panel2, "Label7", 128, 4);
    Label7->setText("132");
    Label6 = label(Panel2, "Label6", 254, 4);
    Label6->setText("255");
    TrackBar1 = named(new QProgressBar(Panel2), "TrackBar1");
    TrackBar1->setGeometry(7, 17, 266, 41);
    // The bar only displays; the value is changed through UpDown.
    TrackBar1->setRange(0, 255);
    TrackBar1->setValue(0);
    TrackBar1->setTextVisible(false);
    UpDown = named(new UpDownButtons(Panel2), "UpDown");
    UpDown->setGeometry(275, 15, 46, 43);

    Bfinish = named(new QPushButton(Panel1), "Bfinish");
    Bfinish->setGeometry(355, 137, 83, 30);
    Bcancel = named(new QPushButton(Panel1), "Bcancel");
    Bcancel->setGeometry(355, 170, 83, 30);
    Label4 = label(Panel1, "Label4", 13, 212);
    Memo1 = named(new QPlainTextEdit(Panel1), "Memo1");
    Memo1->setGeometry(14, 227, 427, 78);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setBackgroundRole(QPalette::Button);
    QPalette memoPalette = Memo1->palette();
    // A text edit fills its background with the Base colour, so the button colour has to be put
    // there to show.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);

    Button1 = named(new QPushButton("Close", this), "Button1");
    Button1->setGeometry(376, 432, 75, 25);
    Button1->setAutoDefault(false);
    for (QPushButton* button : {Bset, BMicro, Bfinish, Bcancel}) {
        // Otherwise Enter could press one of these and start an exchange.
        button->setAutoDefault(false);
    }

    connect(Bset, &QPushButton::clicked, this, &TFtest::BsetClick);
    connect(BMicro, &QPushButton::clicked, this, &TFtest::BMicroClick);
    // idClicked comes from a click and not from setChecked, so code can move the mark without
    // starting an exchange.
    connect(RGItems, &QButtonGroup::idClicked, this, &TFtest::RGClick);
    connect(UpDown, &UpDownButtons::changing, this, &TFtest::UpDownChanging);
    connect(Bfinish, &QPushButton::clicked, this, &TFtest::BfinishClick);
    connect(Bcancel, &QPushButton::clicked, this, &TFtest::BcancelClick);
    connect(Button1, &QPushButton::clicked, this, &TFtest::Button1Click);

    FormCreate();
}

void TFtest::FormCreate() {
    setWindowTitle(qt(texts_.text("LFtestCaption")));
    GroupBox1->setTitle(qt(texts_.text("testmodal")));
    Label1->setText(qt(texts_.text("channel")));
    Label2->setText(qt(texts_.text("CTCSS")));
    RadioButton1->setText(qt(texts_.text("Rx")));
    RadioButton2->setText(qt(texts_.text("Tx")));
    Bset->setText(qt(texts_.text("Bset")));
    BMicro->setText(qt(texts_.text("BMicro")));
    RG->setTitle(qt(texts_.text("MicroModal")));
    for (int item = 0; item < kAdjustItemCount; ++item) {
        const QString text = qt(texts_.text(AdjustItemOf(item).textKey));
        RGItems->button(item)->setText(text);
        RGItems->button(item)->setToolTip(text); // long texts do not fit a third of the group
    }
    Bfinish->setText(qt(texts_.text("Bfinish")));
    Bcancel->setText(qt(texts_.text("Bcannel")));
    Label4->setText(qt(texts_.text("Linfor")));
    for (QLabel* widget : {Label1, Label2, Label4}) {
        // The labels were placed without a size, so each is fitted once its text is known; a long
        // translation would be cut off otherwise.
        widget->adjustSize();
    }
    Button1->setEnabled(true);
}

// The order of the lines matters: startOnChannel sends the position in this list and not the text.
void TFtest::setChannelLines(const std::vector<std::string>& lines) {
    CBFrenq->clear();
    for (const std::string& line : lines) {
        CBFrenq->addItem(qt(line));
    }
}

// showEvent sets the opening mode, so this has to come after the dialog is shown to last.
void TFtest::enterReadyMode() {
    modes_.ready();
    applyModes();
}

void TFtest::enterFailureMode() {
    modes_.failure();
    applyModes();
}

// closing_ is on only while done runs, so closeEvent accepts a close in that time and ignores it
// at any other. Going through done also avoids reject, which does nothing here.
void TFtest::closeFromTestMode() {
    closing_ = true;
    done(QDialog::Accepted);
    closing_ = false;
}

// Escape ends here. Doing nothing keeps the dialog open while the radio may still be in test mode.
void TFtest::reject() {}

void TFtest::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();
    }
}

// Showing the dialog starts it again in the opening mode with the first channel chosen, whatever
// the last use left. An empty channel list is left without a choice.
void TFtest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    modes_.opening();
    applyModes();
    if (CBFrenq->count() > 0) {
        CBFrenq->setCurrentIndex(0);
    }
}

// Maps each control known to modes_ to its widget. applyModes uses the result without a null
// check, so a new TestControl value needs its case here.
QWidget* TFtest::control(TestControl which) const {
    switch (which) {
    case TestControl::GroupBox1:
        return GroupBox1;
    case TestControl::CBFrenq:
        return CBFrenq;
    case TestControl::CBCtcss:
        return CBCtcss;
    case TestControl::Bset:
        return Bset;
    case TestControl::BMicro:
        return BMicro;
    case TestControl::RG:
        return RG;
    case TestControl::Panel2:
        return Panel2;
    case TestControl::TrackBar1:
        return TrackBar1;
    case TestControl::UpDown:
        return UpDown;
    case TestControl::Bfinish:
        return Bfinish;
    case TestControl::Bcancel:
        return Bcancel;
    case TestControl::Button1:
        return Button1;
    }
    return nullptr;
}

// Brings the widgets in line with modes_: the enabled state of each control, the receive or
// transmit mark, and the clearing of the item choice when asked for.
void TFtest::applyModes() {
    for (int i = 0; i < kTestControlCount; ++i) {
        // The cast needs the TestControl values to run from 0 to kTestControlCount - 1 without a
        // gap.
        const auto which = static_cast<TestControl>(i);
        control(which)->setEnabled(modes_.enabled(which));
    }
    (modes_.indicator() == TestDialogModes::Indicator::Receive ? RadioButton1 : RadioButton2)
        ->setChecked(true);
    if (modes_.takeChoiceCleared()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for the loop and then restored.
        RGItems->setExclusive(false);
        for (QAbstractButton* button : RGItems->buttons()) {
            button->setChecked(false);
        }
        RGItems->setExclusive(true);
    }
}

void TFtest::showValue(int value) {
    // QProgressBar ignores a value outside its range, so the bar would stay put for anything
    // beyond 0 to 255 while the label still showed the number.
    TrackBar1->setValue(value);
    Label7->setText(QString::number(value));
    Label7->adjustSize();
}

void TFtest::log(const std::string& line) {
    Memo1->appendPlainText(qt(line));
}

// The shared start of Set and FineAdjust, which is passed in as a member pointer. The exchanges
// count channels from 1, so the first line, index 0, is sent as 1.
void TFtest::startOnChannel(AlignmentExchanges::Start (AlignmentExchanges::*exchange)(int,
                                                                                      std::string_view)) {
    // currentIndex is -1 with an empty list: position 0, which the exchanges refuse.
    const auto started =
        (link_->alignment().*exchange)(CBFrenq->currentIndex() + 1, CBCtcss->currentText().toStdString());
    // The one refusal that gets a box; other results pass without a message.
    if (started == AlignmentExchanges::Start::NoTestChannel) {
        prompts_.ask({PromptKind::Plain, "NoTestFrenq", kApplicationTitle, texts_.text("NoTestFrenq"), {}});
    }
}

void TFtest::BsetClick() {
    startOnChannel(&AlignmentExchanges::Set);
}

void TFtest::BMicroClick() {
    startOnChannel(&AlignmentExchanges::FineAdjust);
}

void TFtest::RGClick(int item) {
    // The click has already moved the mark to the new item, so a refusal has to move it back.
    if (link_->alignment().Choose(item) == AlignmentExchanges::Start::HeldBack) {
        // The running exchange keeps its item; the group shows that one.
        RGItems->button(link_->alignment().AdjustItem())->setChecked(true);
    }
}

void TFtest::UpDownChanging(int direction) {
    // Only asks for the step. The bar and label change when stepAnswered brings the value.
    link_->alignment().Step(direction);
}

void TFtest::BfinishClick() {
    // The dialog keeps its mode until finished is called.
    link_->alignment().Finish();
}

void TFtest::BcancelClick() {
    // Calls no exchange: only the dialog's mode goes back.
    modes_.back();
    applyModes();
}

void TFtest::Button1Click() {
    // Does not close the dialog itself; that waits for closeFromTestMode.
    link_->LeaveTestMode();
}

void TFtest::setDone() {
    log(texts_.text("MsgoperatingSuccess"));
    modes_.setDone();
    applyModes();
}

void TFtest::choosingOpened() {
    modes_.choosing();
    applyModes();
    log(texts_.text("Turning"));
}

// Shows the item's value and names the item in the log, then opens the adjusting mode. The item's
// receiveIndicator picks the mark that applyModes sets: RadioButton1 for receive, RadioButton2 for
// transmit.
void TFtest::valueShown(int item, int value) {
    showValue(value);
    log(texts_.text(AdjustItemOf(item).textKey));
    modes_.adjusting(item, AdjustItemOf(item).receiveIndicator ? TestDialogModes::Indicator::Receive
                                                               : TestDialogModes::Indicator::Transmit);
    applyModes();
}

// The mode stays as it is, so further steps can follow; only the number is shown and logged.
void TFtest::stepAnswered(int value) {
    showValue(value);
    log(std::to_string(value));
}

// Neither argument is used. The dialog takes its mode for after a finish and logs the same text as
// choosingOpened.
void TFtest::finished(int, std::uint8_t) {
    modes_.afterFinish();
    applyModes();
    log(texts_.text("Turning"));
}

} // namespace lowband
