#pragma once

#include "radio/RadioImage.h"
#include "radio/TestFrequencyTable.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lowband {

class FrequencyCellDelegate;

// The test-frequency table: 16 receive and transmit frequencies of the image's
// test-channel area, edited in a grid with the cell rules of the radio core.
// Only OK changes the image; nothing is sent to the radio from here.
class TFTestFrenq : public QDialog {
    Q_OBJECT
public:
    // bandText: the main window's band choice ("M1:35-38.9875 MHz");
    // bandLowEdgeText: BandLowEdgeText, which this table reads and never changes.
    TFTestFrenq(RadioImage& image, const LanguageTexts& texts, Prompts& prompts,
                std::function<std::string()> bandText, std::function<std::string()> bandLowEdgeText,
                QWidget* parent = nullptr);

    void Button1Click(); // OK
    void Button2Click(); // Cancel

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QTableWidget* strgrid;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void strgridSelectCell(int row, int column, int previousRow, int previousColumn);
    // Filters a key of the grid or its editor; true when it was taken.
    bool strgridKeyPress(QKeyEvent* event);
    void moveOnEnter();
    bool checkCell(int column, int row);
    void gridToTable();
    void tableToGrid();

    RadioImage& image_;
    const LanguageTexts& texts_;
    Prompts& prompts_;
    std::function<std::string()> bandText_;
    std::function<std::string()> bandLowEdgeText_;
    TestFrequencyTable table_;
    FrequencyCellDelegate* delegate_;
    bool loading_ = false;
    // A cell whose text changed since it was last checked (an edit committed
    // without leaving the cell, as by clicking OK).
    std::optional<CellPosition> unchecked_;
};

} // namespace lowband
