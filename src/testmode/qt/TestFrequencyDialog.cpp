// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/qt/TestFrequencyDialog.h"

#include "radio/Bands.h"
#include "radio/ValueEncodings.h"
#include "settings/FilledText.h"
#include "testmode/qt/FrequencyCellDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lowband {

namespace {

// Lets the user edit the receive and transmit frequencies of the test channels in a grid and puts
// them into a radio image only on OK. Each showing loads the image into table_ and from there into
// the grid. Leaving a cell copies the grid into table_, has it checked there and copies the result
// back. These steps hang on the grid's own signals, so code that fills cells itself keeps loading_
// true, or its changes would count as edits. unchecked_ carries a committed but unchecked edit
// over to acceptTable.
constexpr int kGridRows = TestFrequencyTable::kRows + 1; // with the header row
// Column 0 holds the channel number, 1 the receive and 2 the transmit frequency. Grid and table_
// share their indexes: row 1 is channel 1, with no offset.
constexpr int kGridColumns = 3;
constexpr int kChannelColumnWidth = 28;
constexpr int kFrequencyColumnWidth = 130;
constexpr int kCellPadding = 8; // a cell's margins and its grid line

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Also refuses the -1 that Qt reports for a row or column when there is no current cell, so
// callers can pass signal arguments unchecked.
bool isFrequencyCell(int column, int row) {
    return row >= 1 && row <= TestFrequencyTable::kRows && column >= 1;
}

} // namespace

TestFrequencyDialog::TestFrequencyDialog(ChannelScreen& channels, const LanguageTexts& texts,
                                         Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      channels_(channels), texts_(texts), prompts_(prompts) {
    setObjectName("testFrequencyDialog");

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("frequencyTabs");
    frequencyPage_ = new QWidget;
    frequencyPage_->setObjectName("frequencyPage");
    tabs_->addTab(frequencyPage_, QString());

    frequencyGrid_ = new QTableWidget(kGridRows, kGridColumns, frequencyPage_);
    frequencyGrid_->setObjectName("frequencyGrid");
    // The whole table shows: three columns, every row.
    frequencyGrid_->setMinimumSize(28 + 130 + 130 + 4, kGridRows * 18 + 4);
    auto* page = new QVBoxLayout(frequencyPage_);
    page->addWidget(frequencyGrid_);
    frequencyGrid_->horizontalHeader()->hide();
    frequencyGrid_->verticalHeader()->hide();
    frequencyGrid_->verticalHeader()->setMinimumSectionSize(18);
    frequencyGrid_->verticalHeader()->setDefaultSectionSize(18);
    frequencyGrid_->setColumnWidth(0, kChannelColumnWidth);
    frequencyGrid_->setColumnWidth(1, kFrequencyColumnWidth);
    frequencyGrid_->setColumnWidth(2, kFrequencyColumnWidth);
    frequencyGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    frequencyGrid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    frequencyGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frequencyGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    delegate_ = new FrequencyCellDelegate(frequencyGrid_);
    // An open editor is a widget of its own and its keys do not pass through the grid's event
    // filter, so the delegate gets the same filter.
    delegate_->keyFilter = [this](QKeyEvent* event) { return filterGridKey(event); };
    frequencyGrid_->setItemDelegate(delegate_);
    frequencyGrid_->installEventFilter(this);

    okButton_ = new QPushButton(this);
    okButton_->setObjectName("okButton");
    // Without this, Enter in the dialog could press a button; here Enter belongs to the grid,
    // where it moves to another cell.
    okButton_->setAutoDefault(false);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName("cancelButton");
    cancelButton_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* dialog = new QVBoxLayout(this);
    dialog->addWidget(tabs_, 1);
    dialog->addLayout(buttons);

    connect(okButton_, &QPushButton::clicked, this, &TestFrequencyDialog::acceptTable);
    connect(cancelButton_, &QPushButton::clicked, this, &TestFrequencyDialog::reject);
    connect(frequencyGrid_, &QTableWidget::currentCellChanged, this, &TestFrequencyDialog::currentCellMoved);
    // itemChanged fires for a change of any role, the accessible text included. speakCell
    // therefore raises loading_ around its own setData, or this handler would call itself again.
    connect(frequencyGrid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_) {
            unchecked_ = CellPosition{item->column(), item->row()};
            speakCell(item->column(), item->row());
        }
    });

    // The cells must exist before applyTexts, which writes into the header items; a new
    // QTableWidget has none and item() would return null.
    fillFixedCells();
    applyTexts();
}

void TestFrequencyDialog::fillFixedCells() {
    const QColor fixedColour = palette().color(QPalette::Button);
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            auto* item = new QTableWidgetItem;
            if (isFrequencyCell(column, row)) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            } else {
                // The header row and the channel numbers: shown, never current.
                item->setFlags(Qt::NoItemFlags);
                item->setBackground(fixedColour);
                item->setForeground(palette().color(QPalette::ButtonText));
            }
            frequencyGrid_->setItem(row, column, item);
        }
    }
    for (int row = 1; row < kGridRows; ++row) {
        // Two digits, padded with zero: row 3 shows "03", row 16 shows "16".
        frequencyGrid_->item(row, 0)->setText(QString("%1").arg(row, 2, 10, QChar('0')));
    }
}

void TestFrequencyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Setting the current cell below emits currentCellChanged; with loading_ still true, no cell
    // is checked for it and no message appears while the dialog opens.
    loading_ = true;
    table_.show(channels_.image());
    tableToGrid();
    frequencyGrid_->setCurrentCell(1, 1);
    // A mark left by an edit that was cancelled at the last showing must not be checked against
    // the newly loaded table.
    unchecked_.reset();
    loading_ = false;
    frequencyGrid_->setFocus();
    applyTexts();
}

void TestFrequencyDialog::applyTexts() {
    const QString caption = qt(windowTitleText(texts_.text("testFrenq")));
    setWindowTitle(caption);
    tabs_->setTabText(0, caption);
    okButton_->setText(qt(texts_.text("Bfinish")));
    cancelButton_->setText(qt(texts_.text("Bcannel")));
    frequencyGrid_->setAccessibleName(qt(texts_.text("AccFrequencyGrid")));
    frequencyGrid_->setAccessibleDescription(qt(texts_.text("AccFrequencyGridHelp")));
    okButton_->setAccessibleName(qt(windowTitleText(texts_.text("Bfinish"))));
    cancelButton_->setAccessibleName(qt(windowTitleText(texts_.text("Bcannel"))));
    const bool wasLoading = loading_;
    loading_ = true; // the headers are no edits
    frequencyGrid_->item(0, 0)->setText(qt(texts_.text("ChannelNumber")));
    // The channel-number column fits its header in every language; the transmit column gives up the width.
    const int headerWidth = frequencyGrid_->fontMetrics().horizontalAdvance(qt(texts_.text("ChannelNumber"))) + kCellPadding;
    // With a header text 40 pixels wide, headerWidth is 48 and wider is 20: the columns become 48,
    // 130 and 110, still 288 in all. A text that fits gives 0 and leaves the default widths.
    const int wider = std::max(0, headerWidth - kChannelColumnWidth);
    frequencyGrid_->setColumnWidth(0, kChannelColumnWidth + wider);
    frequencyGrid_->setColumnWidth(2, kFrequencyColumnWidth - wider);
    frequencyGrid_->item(0, 1)->setText(qt(texts_.text("Rx")));
    frequencyGrid_->item(0, 2)->setText(qt(texts_.text("Tx")));
    loading_ = wasLoading;
    // The spoken cell texts hold words of the language too, so they are built anew with the
    // headers.
    speakCells();
}

// "Channel 3, receive frequency, 36.50000"; a cell with nothing in it is "empty".
void TestFrequencyDialog::speakCell(int column, int row) {
    QTableWidgetItem* item = frequencyGrid_->item(row, column);
    // The row serves as the channel number, and a cell of blanks alone counts as empty.
    const std::string value = item->text().trimmed().toStdString();
    const bool wasLoading = loading_;
    loading_ = true; // what is said is no edit
    item->setData(Qt::AccessibleTextRole,
                  qt(fillPlaceholders(texts_.text("AccCell"),
                                      {std::to_string(row), texts_.text(column == 1 ? "AccRx" : "AccTx"),
                                       value.empty() ? texts_.text("AccEmpty") : value})));
    loading_ = wasLoading;
}

void TestFrequencyDialog::speakCells() {
    for (int row = 1; row <= TestFrequencyTable::kRows; ++row) {
        for (int column = 1; column < kGridColumns; ++column) {
            speakCell(column, row);
        }
    }
}

void TestFrequencyDialog::gridToTable() {
    for (int row = 1; row <= TestFrequencyTable::kRows; ++row) {
        for (int column = 1; column < kGridColumns; ++column) {
            table_.setCell(column, row, frequencyGrid_->item(row, column)->text().toStdString());
        }
    }
}

void TestFrequencyDialog::tableToGrid() {
    // The old state is put back instead of false, because showEvent calls this while loading and
    // still needs the guard afterwards.
    const bool wasLoading = loading_;
    loading_ = true;
    for (int row = 1; row <= TestFrequencyTable::kRows; ++row) {
        for (int column = 1; column < kGridColumns; ++column) {
            frequencyGrid_->item(row, column)->setText(qt(table_.cell(column, row)));
        }
    }
    loading_ = wasLoading;
    speakCells();
}

// The check of the cell being left; false when its text is no number.
bool TestFrequencyDialog::checkCell(int column, int row) {
    if (!isFrequencyCell(column, row)) {
        return true;
    }
    // Cleared before the check, so a refused text is not reported a second time by OK unless the
    // cell is edited again.
    unchecked_.reset();
    gridToTable();
    const CellLeaveResult result =
        table_.leaveCell(column, row, channels_.screen().bandText, channels_.bandLowEdgeText());
    // Done before the error is looked at, so the grid shows what the check left in table_ in
    // either case.
    tableToGrid();
    if (!result.error.empty()) {
        prompts_.ask({PromptKind::Error, {}, texts_.text("Caption"), texts_.text(result.error), {}});
        return false;
    }
    // Out of band is only a notice: the value stays and the cell counts as accepted.
    if (result.outOfBand) {
        prompts_.ask({PromptKind::Information, "OverFrenq", texts_.text("Caption"), texts_.text("OverFrenq"),
                      texts_.text(bandLimitsNotice(channels_.screen().bandText))});
    }
    return true;
}

// Qt passes the row first, checkCell takes the column first. The result is dropped, since the move
// has already happened and stands even when the text is refused.
void TestFrequencyDialog::currentCellMoved(int, int, int previousRow, int previousColumn) {
    if (!loading_) {
        checkCell(previousColumn, previousRow);
    }
}

bool TestFrequencyDialog::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the key before the grid does; returning true keeps a refused character from
    // opening an editor.
    if (watched == frequencyGrid_ && event->type() == QEvent::KeyPress) {
        return filterGridKey(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool TestFrequencyDialog::filterGridKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        moveOnEnter();
        return true;
    }
    const QString text = event->text();
    // Arrow keys carry no text, and Ctrl+C carries the control character 0x03; both go on to the
    // widget.
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0) == QChar(0x7F)) {
        return false; // movement and editing keys: Backspace, arrows, Tab, Delete
    }
    // A character outside Latin-1 becomes 0 here, so acceptsKey judges it as that.
    return !TestFrequencyTable::acceptsKey(text.at(0).toLatin1());
}

void TestFrequencyDialog::moveOnEnter() {
    // The editor's text must be in the cell before the move, because the check set off by
    // setCurrentCell reads the grid and not the editor.
    delegate_->commitOpenEditor();
    const CellPosition from{frequencyGrid_->currentColumn(), frequencyGrid_->currentRow()};
    if (!isFrequencyCell(from.column, from.row)) {
        return;
    }
    const CellPosition to = TestFrequencyTable::enterTarget(from);
    // A change of cell makes currentCellMoved check the one left. Should the target be the same
    // cell, no signal comes and unchecked_ keeps the edit for OK.
    frequencyGrid_->setCurrentCell(to.row, to.column);
}

void TestFrequencyDialog::acceptTable() {
    // A cell still being edited is checked as if it had been left.
    delegate_->commitOpenEditor();
    // Cells left by moving were checked then, so only an edit committed in place is still open. A
    // refusal keeps the dialog open.
    if (unchecked_ && !checkCell(unchecked_->column, unchecked_->row)) {
        return;
    }
    gridToTable();
    try {
        // The same build runs on whichever image the writer supplies. An EncodingError has to come
        // out through the writer, or the dialog would close as if the table had been stored.
        const auto build = [this](RadioImage& image) { table_.build(image); };
        if (writeImage_) {
            writeImage_(build);
        } else {
            build(channels_.image());
        }
    } catch (const EncodingError& error) {
        prompts_.ask({PromptKind::Error, {}, texts_.text("Caption"), texts_.text(error.message()), {}});
        return;
    }
    // Reached only when the build went through; after an error the dialog stays open with the
    // user's entries.
    accept();
}

} // namespace lowband
