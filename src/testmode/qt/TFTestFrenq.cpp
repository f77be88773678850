/*
 * Edits test frequencies as text in a grid, while a table object holds the values and the cell
 * rules. Showing the dialog loads the table from the image and copies it to the grid. When a cell
 * is left, the grid's texts go into the table, the table checks that cell, and the grid is filled
 * again from the result. OK checks an edit still waiting and builds the table into the image;
 * Cancel leaves the image alone. While code fills the grid, loading_ keeps its signals from
 * counting as edits or cell changes.
 */
#include "testmode/qt/TFTestFrenq.h"

#include "radio/ValueEncodings.h"
#include "testmode/qt/FrequencyCellDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace lowband {

namespace {

constexpr int kGridRows = TestFrequencyTable::kRows + 1; // with the header row
constexpr int kGridColumns = 3;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Takes the column first, the reverse of Qt's order. Row 0 is the header and column 0 the channel
// number, and the -1 that Qt gives for no cell fails too.
bool isFrequencyCell(int column, int row) {
    return row >= 1 && row <= TestFrequencyTable::kRows && column >= 1;
}

} // namespace

// The two band functions are kept and called at each check, so a check uses the band text in force
// at that moment.
TFTestFrenq::TFTestFrenq(RadioImage& image, const LanguageTexts& texts, Prompts& prompts,
                         std::function<std::string()> bandText, std::function<std::string()> bandLowEdgeText,
                         QWidget* parent)
    : QDialog(parent), image_(image), texts_(texts), prompts_(prompts), bandText_(std::move(bandText)),
      bandLowEdgeText_(std::move(bandLowEdgeText)) {
    setObjectName("TFTestFrenq");
    setFixedSize(340, 400);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(8, 8, 324, 346);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    PageControl1->addTab(TabSheet1, QString());

    strgrid = new QTableWidget(kGridRows, kGridColumns, TabSheet1);
    strgrid->setObjectName("strgrid");
    // Wide enough for the three columns, 28 + 130 + 130 + 4 = 292, and high enough for every row
    // at 18 pixels. The scroll bars are off, so a larger column or row has to be added in here.
    strgrid->setGeometry(6, 6, 28 + 130 + 130 + 4, kGridRows * 18 + 4);
    strgrid->horizontalHeader()->hide();
    strgrid->verticalHeader()->hide();
    strgrid->verticalHeader()->setMinimumSectionSize(18);
    strgrid->verticalHeader()->setDefaultSectionSize(18);
    strgrid->setColumnWidth(0, 28);
    strgrid->setColumnWidth(1, 130);
    strgrid->setColumnWidth(2, 130);
    strgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    strgrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    strgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    delegate_ = new FrequencyCellDelegate(strgrid);
    delegate_->keyFilter = [this](QKeyEvent* event) { return strgridKeyPress(event); };
    strgrid->setItemDelegate(delegate_);
    // The delegate sees only the keys of an open editor. This filter sends the grid's own keys
    // through the same strgridKeyPress, so a refused character cannot open an editor either.
    strgrid->installEventFilter(this);

    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(150, 364, 85, 26);
    // An auto-default button would be pressed by Enter, which here moves to another cell.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(245, 364, 85, 26);
    Button2->setAutoDefault(false);

    connect(Button1, &QPushButton::clicked, this, &TFTestFrenq::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFTestFrenq::Button2Click);
    connect(strgrid, &QTableWidget::currentCellChanged, this, &TFTestFrenq::strgridSelectCell);
    connect(strgrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only edits by the user are noted. Leaving the cell checks it and clears the note;
        // otherwise OK finds it.
        if (!loading_) {
            unchecked_ = CellPosition{item->column(), item->row()};
        }
    });

    FormCreate();
}

// Gives every cell an item, which gridToTable and tableToGrid rely on: they use item() without a
// null check.
void TFTestFrenq::FormCreate() {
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
            strgrid->setItem(row, column, item);
        }
    }
    strgrid->item(0, 0)->setText("CH");
    strgrid->item(0, 1)->setText(qt(texts_.text("Rx")));
    strgrid->item(0, 2)->setText(qt(texts_.text("Tx")));
    for (int row = 1; row < kGridRows; ++row) {
        // Two digits with a leading zero: row 3 shows as 03.
        strgrid->item(row, 0)->setText(QString("%1").arg(row, 2, 10, QChar('0')));
    }
}

void TFTestFrenq::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Also covers setCurrentCell below, which would otherwise check the cell that was current when
    // the dialog was last open.
    loading_ = true;
    // Reading the image again drops the edits of an earlier, cancelled showing.
    table_.show(image_);
    tableToGrid();
    strgrid->setCurrentCell(1, 1);
    // The texts set by FormCreate were noted as edits, since loading_ was off then; an earlier
    // showing may have left a note as well.
    unchecked_.reset();
    loading_ = false;
    strgrid->setFocus();
    const QString caption = qt(WindowTitleText(texts_.text("testFrenq")));
    setWindowTitle(caption);
    PageControl1->setTabText(0, caption);
    Button1->setText(qt(texts_.text("Bfinish")));
    Button2->setText(qt(texts_.text("Bcannel")));
}

void TFTestFrenq::gridToTable() {
    for (int row = 1; row <= TestFrequencyTable::kRows; ++row) {
        for (int column = 1; column < kGridColumns; ++column) {
            table_.setCell(column, row, strgrid->item(row, column)->text().toStdString());
        }
    }
}

void TFTestFrenq::tableToGrid() {
    // showEvent calls this with loading_ already on, so the old state is put back rather than
    // plain false.
    const bool wasLoading = loading_;
    loading_ = true;
    for (int row = 1; row <= TestFrequencyTable::kRows; ++row) {
        for (int column = 1; column < kGridColumns; ++column) {
            strgrid->item(row, column)->setText(qt(table_.cell(column, row)));
        }
    }
    loading_ = wasLoading;
}

// The check of the cell being left; false when its text is no number.
bool TFTestFrenq::checkCell(int column, int row) {
    // The header and "no cell" have nothing to check and count as good.
    if (!isFrequencyCell(column, row)) {
        return true;
    }
    unchecked_.reset();
    // The check works on the table and not on the grid, so the texts go in first and whatever it
    // changed comes back out.
    gridToTable();
    const CellLeaveResult result = table_.leaveCell(column, row, bandText_(), bandLowEdgeText_());
    tableToGrid();
    if (!result.error.empty()) {
        prompts_.ask({PromptKind::Error, {}, kApplicationTitle, result.error, {}});
        return false;
    }
    // This only informs: the result still counts as good, so OK goes on after it.
    if (result.overFrenq) {
        prompts_.ask({PromptKind::Information, "OverFrenq", kApplicationTitle, texts_.text("OverFrenq"), {}});
    }
    return true;
}

void TFTestFrenq::strgridSelectCell(int, int, int previousRow, int previousColumn) {
    if (!loading_) {
        // Qt gives the row first and checkCell wants the column first. The selection has already
        // moved by now, so the result cannot hold the user in the cell and is not used.
        checkCell(previousColumn, previousRow);
    }
}

bool TFTestFrenq::eventFilter(QObject* watched, QEvent* event) {
    if (watched == strgrid && event->type() == QEvent::KeyPress) {
        return strgridKeyPress(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool TFTestFrenq::strgridKeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        moveOnEnter();
        return true;
    }
    const QString text = event->text();
    // Ctrl+C, for example, has the text 0x03 and is left to Qt.
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0) == QChar(0x7F)) {
        return false; // movement and editing keys: Backspace, arrows, Tab, Delete
    }
    // A refused character is reported as taken, so it never reaches the cell. One outside Latin-1
    // is tested as 0.
    return !TestFrequencyTable::acceptsKey(text.at(0).toLatin1());
}

void TFTestFrenq::moveOnEnter() {
    // Commits before the move, because setCurrentCell below sets off the check, which reads the
    // text from the grid.
    delegate_->commitOpenEditor();
    const CellPosition from{strgrid->currentColumn(), strgrid->currentRow()};
    if (!isFrequencyCell(from.column, from.row)) {
        return;
    }
    const CellPosition to = TestFrequencyTable::enterTarget(from);
    strgrid->setCurrentCell(to.row, to.column);
}

void TFTestFrenq::Button1Click() {
    // A cell still being edited is checked as if it had been left.
    delegate_->commitOpenEditor();
    // Clicking OK does not change the current cell, so strgridSelectCell has not run for this
    // edit. A failed check keeps the dialog open.
    if (unchecked_ && !checkCell(unchecked_->column, unchecked_->row)) {
        return;
    }
    gridToTable();
    try {
        // A value that cannot be encoded throws; the message is shown and the dialog stays open
        // for a correction.
        table_.build(image_);
    } catch (const EncodingError& error) {
        prompts_.ask({PromptKind::Error, {}, kApplicationTitle, error.what(), {}});
        return;
    }
    accept();
}

void TFTestFrenq::Button2Click() {
    reject();
}

} // namespace lowband
