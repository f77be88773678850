// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/ChannelScreen.h"
#include "radio/TestFrequencyTable.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lowband {

class FrequencyCellDelegate;

// The test-frequency table: 16 receive and transmit frequencies of the image's
// test-channel area, edited in a grid with the cell rules of the radio core.
// Only OK changes the image; nothing is sent to the radio from here.
class TestFrequencyDialog : public QDialog {
    Q_OBJECT
public:
    // The cells are checked against the band chosen on the channel screen and
    // its low-edge text, which this table reads and never changes.
    TestFrequencyDialog(ChannelScreen& channels, const LanguageTexts& texts, Prompts& prompts,
                        QWidget* parent = nullptr);

    // The caption, the tab, the buttons and the column headers in the texts in force.
    void applyTexts();

    // How OK puts the table into the image: `write` is to be run on it once.
    // Unset, it goes straight into the channel screen's image.
    using ImageWriter = std::function<void(const std::function<void(RadioImage&)>& write)>;
    void useImageWriter(ImageWriter writer) { writeImage_ = std::move(writer); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFixedCells();
    void currentCellMoved(int row, int column, int previousRow, int previousColumn);
    // Filters a key of the grid or its editor; true when it was taken.
    bool filterGridKey(QKeyEvent* event);
    void moveOnEnter();
    bool checkCell(int column, int row);
    void gridToTable();
    void tableToGrid();
    // What a screen reader says of a frequency cell: its channel, column and value.
    void speakCell(int column, int row);
    void speakCells();
    void acceptTable();

    ChannelScreen& channels_;
    ImageWriter writeImage_;
    const LanguageTexts& texts_;
    Prompts& prompts_;
    TestFrequencyTable table_;
    bool loading_ = false;
    // A cell whose text changed since it was last checked (an edit committed
    // without leaving the cell, as by clicking OK).
    std::optional<CellPosition> unchecked_;

    QTabWidget* tabs_;
    QWidget* frequencyPage_;
    QTableWidget* frequencyGrid_;
    FrequencyCellDelegate* delegate_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace lowband
