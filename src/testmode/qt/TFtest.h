#pragma once

#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"
#include "testmode/AlignmentExchanges.h"
#include "testmode/AlignmentListener.h"
#include "testmode/TestDialogModes.h"

#include <QDialog>

#include <array>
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
class UpDownButtons;

// The test dialog: channel and tone, the nine adjustments, the value display
// and the log. Its buttons start the alignment exchanges; their ends put it into
// its modes. It closes only through the leaving of test mode.
class TFtest : public QDialog, public AlignmentListener {
    Q_OBJECT
public:
    // The captions are taken from texts now, once; boxes read texts when shown.
    TFtest(const LanguageTexts& texts, Prompts& prompts, QWidget* parent = nullptr);

    void attach(TestModeLink& link) { link_ = &link; }

    // The test command refills the channel list at each entry.
    void setChannelLines(const std::vector<std::string>& lines);
    void enterReadyMode();
    void enterFailureMode();
    // Test mode is over: the dialog goes.
    void closeFromTestMode();

    // AlignmentListener
    void setDone() override;
    void choosingOpened() override;
    void valueShown(int item, int value) override;
    void stepAnswered(int value) override;
    void finished(int item, std::uint8_t radioByte) override;

    // Handlers, named after control and event.
    void BsetClick();
    void BMicroClick();
    void RGClick(int item);
    void UpDownChanging(int direction);
    void BfinishClick();
    void BcancelClick();
    void Button1Click();

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QComboBox* CBFrenq;
    QLabel* Label2;
    QComboBox* CBCtcss;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QPushButton* Bset;
    QPushButton* BMicro;
    QFrame* Panel1;
    QGroupBox* RG;
    QButtonGroup* RGItems;
    QFrame* Panel2;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Label6;
    QProgressBar* TrackBar1;
    UpDownButtons* UpDown;
    QPushButton* Bfinish;
    QPushButton* Bcancel;
    QLabel* Label4;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

public slots:
    void reject() override; // Escape does not close the dialog

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void startOnChannel(AlignmentExchanges::Start (AlignmentExchanges::*exchange)(int, std::string_view));
    void applyModes();
    void showValue(int value);
    void log(const std::string& line);
    QWidget* control(TestControl which) const;

    const LanguageTexts& texts_;
    Prompts& prompts_;
    TestModeLink* link_ = nullptr;
    TestDialogModes modes_;
    bool closing_ = false;
};

} // namespace lowband
