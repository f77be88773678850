// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"
#include "testmode/AlignmentExchanges.h"
#include "testmode/AlignmentListener.h"
#include "testmode/ServiceRecorder.h"
#include "testmode/TestDialogModes.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace lowband {

class TestModeLink;
class StepButtons;

// The test dialog: channel and tone, the nine adjustments, the value display
// and the log. Its buttons start the alignment exchanges; their ends put it into
// its modes. It closes only through the leaving of test mode.
class TestModeDialog : public QDialog, public AlignmentListener {
    Q_OBJECT
public:
    // The captions are taken from texts now and at each language switch
    // (applyTexts); boxes read texts when shown.
    TestModeDialog(const LanguageTexts& texts, Prompts& prompts, QWidget* parent = nullptr);

    void applyTexts();

    // The recorder is told of every channel used, every choice and every Finish.
    void attach(TestModeLink& link, ServiceRecorder& recorder) {
        link_ = &link;
        recorder_ = &recorder;
    }

    // The test command refills the channel list at each entry.
    void setChannelLines(const std::vector<std::string>& lines);
    // A new entry: an empty note, the line that compares the radio with its
    // last record (hidden when there is none).
    void enterReadyMode(const std::optional<std::string>& comparison);
    // A line in the log, such as a record that could not be stored.
    void addLogLine(const std::string& line);
    void enterFailureMode();
    // Test mode is over: the dialog goes.
    void closeFromTestMode();

public slots:
    // Escape and the window's close button do not leave test mode: a key
    // pressed by mistake sends nothing to the radio, which may be half way
    // through an adjustment. The dialog says that Close leaves test mode.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // AlignmentListener
    void setDone() override;
    void choosingOpened() override;
    void valueShown(int item, int value) override;
    void stepAnswered(int value) override;
    void finished(int item, std::uint8_t radioByte) override;

    void setChannel();
    void fineAdjust();
    void chooseItem(int item);
    void stepValue(int direction);
    void finishAdjustment();
    void goBack();
    void leaveTestMode();
    void startOnChannel(AlignmentExchanges::Start (AlignmentExchanges::*exchange)(int, std::string_view));
    void applyModes();
    void applyAccessibleTexts();
    void showValue(int value);
    void showCloseHint();
    void reportIfNotStored(const std::optional<TextMessage>& failure);
    void clearValue();
    QWidget* control(TestControl which) const;

    const LanguageTexts& texts_;
    Prompts& prompts_;
    TestModeLink* link_ = nullptr;
    ServiceRecorder* recorder_ = nullptr;
    TestDialogModes modes_;
    bool closing_ = false;

    QGroupBox* channelGroup_;
    QLabel* channelLabel_;
    QComboBox* testChannelList_;
    QLabel* toneLabel_;
    QComboBox* toneList_;
    QRadioButton* receiveIndicator_;
    QRadioButton* transmitIndicator_;
    QPushButton* setButton_;
    QPushButton* fineAdjustButton_;
    QFrame* adjustmentPanel_;
    QGroupBox* adjustmentItems_;
    QButtonGroup* adjustmentChoice_;
    QFrame* valueDisplay_;
    QLabel* valueMinimumLabel_;
    QLabel* valueLabel_;
    QLabel* valueMaximumLabel_;
    QProgressBar* valueBar_;
    StepButtons* stepButtons_;
    QPushButton* finishButton_;
    QPushButton* backButton_;
    QLabel* logLabel_;
    QPlainTextEdit* log_;
    QLabel* comparisonLabel_;
    QLabel* noteLabel_;
    QPlainTextEdit* note_;
    QPushButton* closeButton_;
    QLabel* closeHint_;
};

} // namespace lowband
