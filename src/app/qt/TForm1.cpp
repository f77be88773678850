/*
 * Builds the main window and links its widgets to the data being edited. User changes go into
 * screen_, and showScreen and gridModel_ bring the widgets back in line with it. The rules for
 * entering and leaving cells are in editor_; handlers here ask it, refresh the grid and then
 * report its result. buildImage turns the screen model into image_, and showImage does the
 * reverse. File, link and test mode commands pass to files_, link_ and testMode_, which are
 * created once the widgets exist and the texts are loaded.
 */
#include "app/qt/TForm1.h"

#include "app/qt/ChannelCellDelegate.h"
#include "app/qt/ChannelGrid.h"
#include "app/qt/ChannelGridModel.h"
#include "app/qt/TFAboutEM.h"
#include "app/qt/ToolGlyphs.h"
#include "files/qt/FileMenuController.h"
#include "files/qt/MainWindowFiles.h"
#include "link/qt/MainWindowLink.h"
#include "link/qt/RadioLinkController.h"
#include "radio/Bands.h"
#include "radio/ImageTransfer.h"
#include "radio/ToneChoices.h"
#include "radio/ValueEncodings.h"
#include "settings/IniFile.h"
#include "testmode/qt/MainWindowTestMode.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace lowband {

namespace {

constexpr int kClientWidth = 680;
constexpr int kClientHeight = 405;
constexpr int kRowHeight = 18;
// Together the columns take 448 pixels. The grid is 461 wide and its scroll bars are off, so a
// wider column must be paid for by another or by a wider grid.
constexpr std::array<int, ChannelTable::kColumns> kColumnWidths = {28, 80, 80, 70, 70, 60, 60};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Returns the object it was given with its own type, so that creating, naming and storing a widget
// fit in one expression.
template <typename T> T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QLabel* NamedLabel(QWidget* parent, const char* name, int x, int y) {
    auto* label = Named(new QLabel(parent), name);
    label->move(x, y);
    return label;
}

QComboBox* NamedList(QWidget* parent, const char* name, int x, int y, int width) {
    auto* list = Named(new QComboBox(parent), name);
    list->setGeometry(x, y, width, 22);
    return list;
}

// Empties a list and fills it again with the texts of `keys`, keeping its item index.
void RefillList(QComboBox* list, const LanguageTexts& texts, std::initializer_list<const char*> keys) {
    // Read before clear(), which sets the index to -1. In a list that was still empty the index is
    // -1 from the start, and it stays without a choice until showScreen sets one.
    const int index = list->currentIndex();
    list->clear();
    for (const char* key : keys) {
        list->addItem(Q(texts.text(key)));
    }
    list->setCurrentIndex(index);
}

// For places that would show the "&" as it is, such as a tool tip: "&About" becomes "About".
QString WithoutAccelerator(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

TForm1::TForm1(Prompts& prompts, LanguageSetup languageSetup, QWidget* parent)
    : QWidget(parent), prompts_(prompts), languageSetup_(std::move(languageSetup)),
      bandLowEdgeText_(kInitialBandLowEdgeText), editor_(screen_, bandLowEdgeText_) {
    setObjectName("Form1");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font("Arial");
    font.setPixelSize(12); // Arial 9 pt at 96 dpi
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window takes the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    mainMenu = Named(new QMenuBar(this), "mainMenu");
    layout->setMenuBar(mainMenu);
    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    layout->addWidget(client);

    // The menus come first because the tool bar, built with the client area, makes its buttons
    // from the menus' actions.
    buildMenus();
    buildClientArea(client);
    buildProgressPanel(client);
    FAboutEM = new TFAboutEM(this);

    // Needs every widget made above, and loads texts_ before the controllers below are given them.
    formCreate();

    // Held in a local of its full type for the showPortDevices call, then moved into linkWindow_.
    // The move changes only the owner: the object stays where it is, so the reference link_ was
    // given remains good.
    auto linkWindow = std::make_unique<MainWindowLink<TForm1>>(*this);
    link_ = std::make_unique<RadioLinkController>(*linkWindow, image_, prompts_, texts_,
                                                  locations().settingsFile);
    linkWindow->showPortDevices(link_->ports());
    linkWindow_ = std::move(linkWindow);
    files_ = std::make_unique<FileMenuController>(std::make_unique<MainWindowFiles<TForm1>>(*this), texts_,
                                                  prompts_, this);
    // Connected only now, as these slots go straight to files_, link_ and testMode_ without a
    // check for null.
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(N12, &QAction::triggered, this, &TForm1::N12Click);
    testMode_ = std::make_unique<MainWindowTestMode<TForm1>>(*this);
    connect(N13, &QAction::triggered, this, &TForm1::N13Click);
    connect(N14, &QAction::triggered, this, &TForm1::N14Click);
    connect(Button1, &QPushButton::clicked, this, [this] { link_->Button1Click(); });
}

// Defined here, where the types behind the owning pointers are complete, as deleting them
// requires.
TForm1::~TForm1() = default;

void TForm1::N3Click() {
    files_->N3Click();
}

void TForm1::N4Click() {
    files_->N4Click();
}

void TForm1::N5Click() {
    files_->N5Click();
}

void TForm1::N11Click() {
    link_->N11Click();
}

void TForm1::N12Click() {
    link_->N12Click();
}

void TForm1::N13Click() {
    testMode_->N13Click();
}

void TForm1::N14Click() {
    testMode_->N14Click();
}

bool TForm1::RadioWasRead() const {
    return link_->RadioWasRead();
}

// Creates the menus and items without texts; applyTexts gives them their texts now and after each
// change of language. Object names are set once and do not depend on the language.
void TForm1::buildMenus() {
    N1 = Named(mainMenu->addMenu(QString()), "N1");
    N2 = Named(N1->addAction(QString()), "N2");
    N2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    N3 = Named(N1->addAction(QString()), "N3");
    N3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    N4 = Named(N1->addAction(QString()), "N4");
    N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N8 = Named(N1->addSeparator(), "N8");
    N5 = Named(N1->addAction(QString()), "N5");
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    N9 = Named(N1->addSeparator(), "N9");
    N6 = Named(N1->addAction(QString()), "N6");
    N6->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    N10 = Named(mainMenu->addMenu(QString()), "N10");
    N11 = Named(N10->addAction(QString()), "N11");
    N12 = Named(N10->addAction(QString()), "N12");
    N13 = Named(N10->addAction(QString()), "N13");
    N14 = Named(N10->addAction(QString()), "N14");

    N15 = Named(mainMenu->addMenu(QString()), "N15");
    COM11 = Named(N15->addAction(QString()), "COM11");
    COM21 = Named(N15->addAction(QString()), "COM21");
    COM31 = Named(N15->addAction(QString()), "COM31");
    COM41 = Named(N15->addAction(QString()), "COM41");

    N7 = Named(mainMenu->addMenu(QString()), "N7");
    N19 = Named(N7->addAction(QString()), "N19");
    N20 = Named(N7->addAction(QString()), "N20");
    N21 = Named(N7->addAction(QString()), "N21");

    N16 = Named(mainMenu->addMenu(QString()), "N16");
    // The menu and its one item are hidden, and the about box is reached through ToolButton10
    // instead.
    N16->menuAction()->setVisible(false);
    N18 = Named(N16->addAction(QString()), "N18");
    N18->setVisible(false);

    N2->setIcon(ToolGlyphs::icon(ToolGlyph::New));
    N3->setIcon(ToolGlyphs::icon(ToolGlyph::Open));
    N4->setIcon(ToolGlyphs::icon(ToolGlyph::Save));
    N5->setIcon(ToolGlyphs::icon(ToolGlyph::Print));
    N11->setIcon(ToolGlyphs::icon(ToolGlyph::Read));
    N12->setIcon(ToolGlyphs::icon(ToolGlyph::Write));
    N13->setIcon(ToolGlyphs::icon(ToolGlyph::Test));

    int port = 1;
    for (QAction* item : {COM11, COM21, COM31, COM41}) {
        item->setCheckable(true);
        // The port number is captured by value, so each item keeps its own: COM11 selects 1 and
        // COM41 selects 4.
        connect(item, &QAction::triggered, this, [this, port] { selectPort(port); });
        ++port;
    }
    // Both start checked because the tool bar and the status bar start out visible.
    for (QAction* toggle : {N19, N20}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }

    // These handlers need none of the controllers, so they can be connected before the controllers
    // exist.
    connect(N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
    connect(N18, &QAction::triggered, this, &TForm1::N18Click);
    connect(N19, &QAction::triggered, this, &TForm1::N19Click);
    connect(N20, &QAction::triggered, this, &TForm1::N20Click);
    connect(N21, &QAction::triggered, this, &TForm1::N21Click);

    // The window sees Ctrl+Alt+G before any control does.
    auto* secret = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G), this);
    connect(secret, &QShortcut::activated, this, &TForm1::ToolButton12Click);
}

void TForm1::buildToolBar() {
    // Made without a parent; it gets one when buildClientArea adds it to the column.
    CoolBar1 = Named(new QFrame, "CoolBar1");
    CoolBar1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* band = new QHBoxLayout(CoolBar1);
    band->setContentsMargins(2, 1, 2, 1);
    ToolBar1 = Named(new QToolBar(CoolBar1), "ToolBar1");
    ToolBar1->setFixedHeight(22);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    band->addWidget(ToolBar1);

    // A button with an action takes its icon, tool tip, enabled state and click from it, so it
    // follows the menu item. One made with nullptr has to be given its icon and connection by the
    // caller.
    auto button = [this](const char* name, QAction* action) {
        auto* b = Named(new QToolButton(ToolBar1), name);
        b->setAutoRaise(true);
        // Without focus of its own, a click on a button leaves the focus where it is, so an open
        // in-cell list is not closed by the focus leaving it.
        b->setFocusPolicy(Qt::NoFocus);
        if (action != nullptr) {
            b->setDefaultAction(action);
        }
        return b;
    };
    ToolButton1 = button("ToolButton1", N2);
    ToolButton2 = button("ToolButton2", N3);
    ToolButton3 = button("ToolButton3", N4);
    ToolButton4 = button("ToolButton4", N5);
    ToolButton5 = button("ToolButton5", N11);
    ToolButton6 = button("ToolButton6", N12);
    ToolButton7 = button("ToolButton7", N13);
    ToolButton10 = button("ToolButton10", nullptr);
    ToolButton10->setIcon(ToolGlyphs::icon(ToolGlyph::About));
    connect(ToolButton10, &QToolButton::clicked, this, &TForm1::N18Click);
    ToolButton12 = button("ToolButton12", nullptr);
    connect(ToolButton12, &QToolButton::clicked, this, &TForm1::ToolButton12Click);

    ToolBar1->addWidget(ToolButton1);
    ToolBar1->addWidget(ToolButton2);
    ToolBar1->addWidget(ToolButton3);
    Named(ToolBar1->addSeparator(), "ToolButton8");
    ToolBar1->addWidget(ToolButton4);
    Named(ToolBar1->addSeparator(), "ToolButton9");
    ToolBar1->addWidget(ToolButton5);
    ToolBar1->addWidget(ToolButton6);
    // In a tool bar a widget is shown or hidden through the action addWidget returns; hiding the
    // widget itself would not last.
    ToolBar1->addWidget(ToolButton7)->setVisible(false);
    Named(ToolBar1->addSeparator(), "ToolButton11");
    ToolBar1->addWidget(ToolButton10);
    ToolBar1->addWidget(ToolButton12)->setVisible(false);
}

void TForm1::buildClientArea(QWidget* client) {
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildToolBar();
    column->addWidget(CoolBar1);

    Panel2 = Named(new QLabel(client), "Panel2");
    Panel2->setFixedHeight(22);
    Panel2->setIndent(4);
    Panel2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(Panel2);

    Panel1 = Named(new QFrame(client), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Panel1 is the one row with a stretch, so it gets the height that the tool bar, heading and
    // status bar leave.
    column->addWidget(Panel1, 1);

    StatusBar1 = Named(new QStatusBar(client), "StatusBar1");
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel = Named(new QLabel(StatusBar1), "StatusPanel");
    StatusBar1->addWidget(StatusPanel, 1);
    column->addWidget(StatusBar1);

    StrGrid = Named(new ChannelGrid(Panel1), "StrGrid");
    StrGrid->setGeometry(6, 6, 461, 328);
    // The model shows screen_.table. Code that writes to the table calls refresh() afterwards,
    // directly or through showScreen, so that the grid follows.
    gridModel_ = new ChannelGridModel(screen_.table, this);
    StrGrid->setModel(gridModel_);
    cellDelegate_ = new ChannelCellDelegate(StrGrid);
    StrGrid->setItemDelegate(cellDelegate_);
    StrGrid->horizontalHeader()->hide();
    StrGrid->verticalHeader()->hide();
    // The style's own minimum could be larger than the 28 pixel column or the 18 pixel rows and
    // would then override them.
    StrGrid->horizontalHeader()->setMinimumSectionSize(1);
    StrGrid->verticalHeader()->setMinimumSectionSize(1);
    StrGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StrGrid->setWordWrap(false);
    // No editing on a click of the current cell: its delayed start would swallow
    // the keys typed right after the click.
    StrGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // The cell being left is dealt with first, as that may change the table; then the list for the
    // new cell is placed and filled.
    connect(StrGrid, &ChannelGrid::currentCellChanged, this, [this](int column, int row) {
        StrGridSelectCell(column, row);
        StrGridClick();
    });
    // A click on the cell that is already current changes no cell, so this connection is what
    // opens its list again.
    connect(StrGrid, &QAbstractItemView::clicked, this, &TForm1::StrGridClick);
    connect(StrGrid, &ChannelGrid::enterPressed, this, &TForm1::StrGridKeyPressEnter);
    connect(cellDelegate_, &ChannelCellDelegate::enterPressed, this, &TForm1::StrGridKeyPressEnter);

    CBCTCSS = Named(new QComboBox(Panel1), "CBCTCSS");
    // As wide as a tone column, while ComboBox1 below matches the narrower busy and shift columns.
    CBCTCSS->setFixedWidth(70);
    for (const std::string& tone : ToneChoices()) {
        CBCTCSS->addItem(Q(tone));
    }
    CBCTCSS->setMaxVisibleItems(20);
    CBCTCSS->setStyleSheet("QComboBox { combobox-popup: 0; }"); // a list of 20 rows, not a full-height popup
    ComboBox1 = Named(new QComboBox(Panel1), "ComboBox1");
    ComboBox1->setFixedWidth(60);
    ComboBox1->addItems({Q(std::string(kYes)), Q(std::string(kNo))});
    // Both lists are shared by the rows of the grid. They stay hidden until StrGridClick puts one
    // over a cell, and the event filter sees when the user leaves it.
    for (QComboBox* editor : {CBCTCSS, ComboBox1}) {
        editor->setFixedHeight(20);
        editor->hide();
        editor->installEventFilter(this);
    }
    // The signal activated comes only from a choice by the user, so setting the index in code
    // writes nothing to the table. Choosing a tone also closes the list, whereas ComboBox1 stays
    // open after a choice.
    connect(CBCTCSS, &QComboBox::activated, this, &TForm1::CBCTCSSSelect);
    connect(ComboBox1, &QComboBox::activated, this, [this] { writeCellEditor(ComboBox1); });

    GroupBox1 = Named(new QGroupBox(Panel1), "GroupBox1");
    GroupBox1->setGeometry(472, 2, 203, 81);
    Label2 = NamedLabel(GroupBox1, "Label2", 8, 38);
    Label2->setFixedWidth(48);
    // Wider than the classic 123 pixels and 5 further left: this style's arrow
    // button is wider, and the longest item must show whole.
    CBFrenq = NamedList(GroupBox1, "CBFrenq", 58, 34, 140);
    for (const BandItem& band : kBandItems) {
        // The text is passed with its length, so it need not end in a null character.
        CBFrenq->addItem(QString::fromLatin1(band.itemText.data(), static_cast<int>(band.itemText.size())));
    }
    connect(CBFrenq, &QComboBox::activated, this, &TForm1::CBFrenqChange);
    Label1 = NamedLabel(GroupBox1, "Label1", 8, 60);
    Label1->hide();
    CBType = NamedList(GroupBox1, "CBType", 63, 56, 123);
    CBType->addItem("PGM");
    CBType->setCurrentIndex(0);
    // There is a single entry, so nothing to choose: the list is disabled and hidden along with
    // its label.
    CBType->setEnabled(false);
    CBType->hide();

    buildSettings();
}

void TForm1::buildSettings() {
    GroupBox2 = Named(new QGroupBox(Panel1), "GroupBox2");
    GroupBox2->setGeometry(473, 84, 203, 250);
    // Holds references to the member pointers, so that the loop below creates each pair and stores
    // it in its member.
    struct Row {
        QLabel*& label;
        const char* labelName;
        QComboBox*& list;
        const char* listName;
    };
    const std::array<Row, 6> rows = {{
        {Label3, "Label3", CBTTime, "timeOut"},
        {Label4, "Label4", CBVolue, "beep"},
        {Label5, "Label5", CBNoise, "squelch"},
        {Label6, "Label6", CBL, "monitor"},
        {Label7, "Label7", CBPower, "batterySave"},
        {Label8, "Label8", CBWN, "bandwidth"},
    }};
    // Rows are 26 pixels apart, so the lists stand at 18, 44, 70, 96, 122 and 148. Labels sit 4
    // pixels lower to line up with the text in the lists.
    int y = 18;
    for (const Row& row : rows) {
        row.label = NamedLabel(GroupBox2, row.labelName, 8, y + 4);
        row.label->setFixedWidth(80);
        row.list = NamedList(GroupBox2, row.listName, 90, y, 101);
        y += 26;
    }
    // The settings store the position in the list and not the text: "60s" is timeOut 2. Changing
    // the order or inserting an entry changes what a stored number means. The lists not filled
    // here get their entries in applyTexts, since those depend on the language.
    CBTTime->addItems({"Off", "30s", "60s", "90s", "120s", "150s", "180s", "210s", "240s", "270s", "300s"});
    // Entry and position are the same number here, 0 to 9.
    for (int level = 0; level <= 9; ++level) {
        CBNoise->addItem(QString::number(level));
    }
    // Each list writes its position straight into the screen model, so nothing has to be collected
    // from these widgets before an image is built.
    connect(CBTTime, &QComboBox::activated, this, [this](int i) { screen_.settings.timeOut = i; });
    connect(CBVolue, &QComboBox::activated, this, [this](int i) { screen_.settings.beep = i; });
    connect(CBNoise, &QComboBox::activated, this, [this](int i) { screen_.settings.squelch = i; });
    connect(CBL, &QComboBox::activated, this, [this](int i) { screen_.settings.monitor = i; });
    connect(CBPower, &QComboBox::activated, this, [this](int i) { screen_.settings.batterySave = i; });
    connect(CBWN, &QComboBox::activated, this, [this](int i) { screen_.settings.bandwidth = i; });

    Panel3 = Named(new QFrame(GroupBox2), "Panel3");
    Panel3->setGeometry(28, 184, 156, 56);
    Image1 = Named(new QLabel(Panel3), "Image1");
    Image1->setGeometry(5, 5, 145, 46);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setPixmap(ToolGlyphs::drawn(ToolGlyph::Test).scaled(46, 46));
    // Image1 starts hidden and ComboBox2 not, the first of the two states ToolButton12Click
    // switches between.
    Image1->hide();
    ComboBox2 = Named(new QComboBox(Panel3), "ComboBox2");
    ComboBox2->setGeometry(5, 17, 145, 22);
    ComboBox2->addItems({"100", "110", "120", "130", "140", "150", "160", "170", "180", "190", "200",
                         "210", "220", "230", "300", "400", "450", "500", "550", "600", "650", "700"});
    // Position 13 is the entry "230".
    ComboBox2->setCurrentIndex(13);
    Panel3->hide();
}

// The panel is placed by coordinates outside the client's layout, so that it can lie over the grid
// without moving anything.
void TForm1::buildProgressPanel(QWidget* client) {
    panel6 = Named(new QFrame(client), "panel6");
    panel6->setGeometry(48, 176, 392, 68);
    panel6->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel6->setAutoFillBackground(true);
    Label9 = NamedLabel(panel6, "Label9", 20, 21);
    Label9->setFixedWidth(355);
    ProgressBar1 = Named(new QProgressBar(panel6), "ProgressBar1");
    ProgressBar1->setGeometry(20, 36, 355, 9);
    ProgressBar1->setTextVisible(false);
    Label10 = NamedLabel(panel6, "Label10", 20, 48);
    Label10->setStyleSheet("color: blue;");
    Label10->hide();
    Label11 = NamedLabel(panel6, "Label11", 20, 4);
    Label11->hide();
    Button1 = Named(new QPushButton(panel6), "Button1");
    Button1->setGeometry(300, 4, 75, 20);
    Button1->hide();
    // Lifts the panel above its siblings, since it covers part of them when shown.
    panel6->raise();
}

void TForm1::formCreate() {
    // Comes first because it fills the language dependent lists: showScreen below could not select
    // an entry in an empty one.
    initlanguage();
    // Rows 1..16 are labelled "01".."16" by the table itself; every row is 18 pixels high.
    for (int row = 0; row < ChannelTable::kRows; ++row) {
        StrGrid->setRowHeight(row, kRowHeight);
    }
    panel6->hide();
    putDefaultSettings();
    selectPort(1);
    bandLowEdgeText_ = std::string(kInitialBandLowEdgeText);
    StatusPanel->setText(Q(texts_.text("Statebar")));
    ClearImage(image_, 0);
    screen_.selectBand(0);
    screen_.savedBandIndex = 0;
    // Brings the widgets in line once settings, image and band have their starting values.
    showScreen();
    // The grid starts on the cell that editor_ already has as current, so StrGridSelectCell does
    // not take this for a move by the user.
    StrGrid->setCurrentIndex(gridModel_->index(editor_.current().row, editor_.current().column));
}

// Returns false when the language could not be loaded. The assignment is then skipped and texts_
// keeps what it held, which is still applied so that the window has its texts either way.
bool TForm1::initlanguage() {
    bool loaded = true;
    try {
        texts_ = languageSetup_.load();
    } catch (const IniFileError& error) {
        showSystemError(error.what());
        loaded = false;
    }
    applyTexts();
    return loaded;
}

// Sets every text that depends on the language. It also runs while the window is in use, so it
// must leave the user's choices and channel data alone: lists keep their position, and in the
// table only row 0 is written.
void TForm1::applyTexts() {
    auto text = [this](const char* key) { return Q(texts_.text(key)); };
    setWindowTitle(text("Caption"));

    N1->setTitle(text("LFile"));
    N2->setText(text("new"));
    N3->setText(text("open"));
    N4->setText(text("save"));
    N5->setText(text("print"));
    N6->setText(text("Lexit"));
    N10->setTitle(text("Lprogram"));
    N11->setText(text("read"));
    N12->setText(text("write"));
    N13->setText(text("test"));
    N14->setText(text("testFrenq"));
    N15->setTitle(text("com"));
    COM11->setText(text("com1"));
    COM21->setText(text("com2"));
    COM31->setText(text("com3"));
    COM41->setText(text("com4"));
    N7->setTitle(text("view"));
    N19->setText(text("toolbar"));
    N20->setText(text("statebar"));
    N21->setText(text("language"));
    N16->setTitle(text("help"));
    N18->setText(text("about"));
    ToolButton10->setToolTip(WithoutAccelerator(text("about")));

    GroupBox1->setTitle(text("radiosetup"));
    Label1->setText(text("radioType"));
    Label2->setText(text("FrenqBrand"));
    GroupBox2->setTitle(text("Funcsetup"));
    Label3->setText(text("TOT"));
    Label4->setText(text("Beep"));
    Label5->setText(text("Squelch"));
    Label6->setText(text("Moni"));
    Label7->setText(text("BatterySave"));
    Label8->setText(text("WN"));
    Panel2->setText(text("ChannelEdit"));
    // The order of the keys fixes the stored number: "MEnable" is 0 and "MDisable" is 1 in any
    // language, so a change of language does not alter a setting.
    RefillList(CBVolue, texts_, {"MEnable", "MDisable"});
    RefillList(CBPower, texts_, {"MEnable", "MDisable"});
    RefillList(CBWN, texts_, {"MWide", "MNarrow"});
    RefillList(CBL, texts_, {"MJT1", "MJT2", "MJT3", "MJT4"});
    StatusPanel->setText(text("Statebar"));

    // The channel table's layout: fixed header texts, column widths.
    const std::array<std::string, ChannelTable::kColumns> headers = {"CH",
                                                                     texts_.text("Rx"),
                                                                     texts_.text("Tx"),
                                                                     texts_.text("RCtcss"),
                                                                     texts_.text("TCtcss"),
                                                                     texts_.text("busy"),
                                                                     texts_.text("shift")};
    for (int column = 0; column < ChannelTable::kColumns; ++column) {
        // The table takes the column first and then the row, the other way round from
        // gridModel_->index. Row 0 holds the headers, so channels start at row 1.
        screen_.table.setCell(column, 0, headers[static_cast<std::size_t>(column)]);
        StrGrid->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    }
    StrGrid->setRowHeight(0, kRowHeight);
    gridModel_->refresh();
}

// The key serves twice: it goes along in the prompt and it picks the text to show.
PromptAnswer TForm1::ask(PromptKind kind, const std::string& key, std::string detail) {
    return prompts_.ask(Prompt{kind, key, caption(), texts_.text(key), std::move(detail)});
}

// For messages that do not come from the language file. It takes nothing from texts_, so it can
// also report that loading them failed.
void TForm1::showSystemError(const std::string& message) {
    prompts_.ask(Prompt{PromptKind::Error, "", kApplicationTitle, message, ""});
}

// Resets the model only; the lists follow with the next showScreen.
void TForm1::putDefaultSettings() {
    screen_.settings = FunctionSettings{};
}

// The widgets show the screen model: the six settings, the band and the table.
void TForm1::showScreen() {
    const FunctionSettings& s = screen_.settings;
    // Setting an index in code does not send activated, so showing the settings does not write
    // them back.
    CBTTime->setCurrentIndex(s.timeOut);
    CBVolue->setCurrentIndex(s.beep);
    CBNoise->setCurrentIndex(s.squelch);
    CBL->setCurrentIndex(s.monitor);
    CBPower->setCurrentIndex(s.batterySave);
    CBWN->setCurrentIndex(s.bandwidth);
    CBFrenq->setCurrentIndex(screen_.bandIndex);
    gridModel_->refresh();
}

// Checks the item of the given port and unchecks the others: 2 leaves only COM21 checked. A click
// on the item already checked has just unchecked it, and this loop checks it again.
void TForm1::selectPort(int portNumber) {
    portNumber_ = portNumber;
    int port = 1;
    for (QAction* item : {COM11, COM21, COM31, COM41}) {
        item->setChecked(port == portNumber);
        ++port;
    }
}

void TForm1::N2Click() {
    if (ask(PromptKind::QuestionYesNo, "NewSure") != PromptAnswer::Yes) {
        return;
    }
    // An open list would otherwise write its old text into the cleared table when it closes.
    closeCellEditors();
    screen_.table.clearChannels();
    putDefaultSettings();
    ClearImage(image_, 0);
    // The current cell stays the same but its content has changed, so the editor enters it anew.
    editor_.enterCell(editor_.current().column, editor_.current().row);
    showScreen();
}

void TForm1::N6Click() {
    QCoreApplication::quit();
}

void TForm1::N18Click() {
    FAboutEM->exec();
}

void TForm1::N19Click() {
    // Asks for the bar's own hidden flag, which is right even while the whole window is not
    // visible. The check mark is then set from the result instead of relying on the toggle made by
    // the click.
    const bool show = CoolBar1->isHidden();
    CoolBar1->setVisible(show);
    N19->setChecked(show);
}

void TForm1::N20Click() {
    const bool show = StatusBar1->isHidden();
    StatusBar1->setVisible(show);
    N20->setChecked(show);
}

// Switches away from the language in force and loads the texts again. If the switch fails, the
// error is shown and the window keeps its present texts.
void TForm1::N21Click() {
    try {
        languageSetup_.switchLanguage(texts_.languageName());
    } catch (const IniFileError& error) {
        showSystemError(error.what());
        return;
    }
    initlanguage();
}

// Shows one of the two widgets and hides the other, going by which is shown now.
void TForm1::ToolButton12Click() {
    const bool imageShown = !Image1->isHidden();
    Image1->setVisible(!imageShown);
    ComboBox2->setVisible(imageShown);
}

// Puts the window in its state during an exchange with the radio. The progress panel is not among
// the disabled widgets, so its button can still be used. BusyLockRelease undoes this.
void TForm1::BusyLockApply() {
    closeCellEditors(); // the in-cell lists are not part of the grid the lock disables
    panel6->show();
    panel6->raise();
    for (QWidget* control : std::initializer_list<QWidget*>{ToolBar1, GroupBox1, GroupBox2, StrGrid}) {
        control->setEnabled(false);
    }
    setMenusEnabled(false);
}

void TForm1::BusyLockRelease() {
    panel6->hide();
    for (QWidget* control : std::initializer_list<QWidget*>{ToolBar1, GroupBox1, GroupBox2, StrGrid}) {
        control->setEnabled(true);
    }
    setMenusEnabled(true);
}

// Disables or enables the menus together with their items. The first lock records each item's
// state in lockedItems_; a second lock before the release finds the record there and leaves it
// alone, as it would otherwise note the items as disabled and they would stay so. An item that was
// disabled before the lock is disabled again after it.
void TForm1::setMenusEnabled(bool enabled) {
    const std::initializer_list<QMenu*> menus = {N1, N10, N15, N7, N16};
    for (QMenu* menu : menus) {
        menu->menuAction()->setEnabled(enabled);
    }
    // A disabled menu still lets its items' shortcuts through: the items are
    // disabled too, and get back the state each had before.
    if (!enabled && lockedItems_.empty()) {
        for (QMenu* menu : menus) {
            for (QAction* item : menu->actions()) {
                lockedItems_.emplace_back(item, item->isEnabled());
                item->setEnabled(false);
            }
        }
    } else if (enabled) {
        for (auto [item, wasEnabled] : lockedItems_) {
            item->setEnabled(wasEnabled);
        }
        // Emptied so that the next lock records the states afresh.
        lockedItems_.clear();
    }
}

// Shows up to two messages, the one about the frequency first. Callers refresh the grid
// beforehand, so the user sees the resulting table behind the box while it waits for an answer.
void TForm1::report(const CellLeaveResult& result) {
    if (result.overFrenq) {
        prompts_.ask(Prompt{PromptKind::Plain, "OverFrenq", kApplicationTitle, texts_.text("OverFrenq"), ""});
    }
    if (!result.error.empty()) {
        prompts_.ask(Prompt{PromptKind::Error, "", caption(), result.error, ""});
    }
}

void TForm1::StrGridSelectCell(int column, int row) {
    if (CellPosition{column, row} == editor_.current()) {
        return; // a move the editing rules made themselves
    }
    // Applies the rules for leaving the old cell and may change its text, hence the refresh.
    const CellLeaveResult result = editor_.select(column, row);
    gridModel_->refresh();
    report(result);
}

// Puts the fitting list over the current cell: CBCTCSS for the two tone columns, ComboBox1 for
// busy and shift. Other columns have no list and are edited in the grid itself, so there both
// lists are just hidden.
void TForm1::StrGridClick() {
    const QModelIndex current = StrGrid->currentIndex();
    const int column = current.column();
    const int row = current.row();
    QComboBox* shown = nullptr;
    if (column == ChannelTable::kRxTone || column == ChannelTable::kTxTone) {
        shown = CBCTCSS;
    } else if (column == ChannelTable::kBusy || column == ChannelTable::kShift) {
        shown = ComboBox1;
    }
    for (QComboBox* editor : {CBCTCSS, ComboBox1}) {
        if (editor != shown) {
            editor->hide();
        }
    }
    if (shown == nullptr) {
        return;
    }
    // Over the cell: its left edge + the grid's left + 2, its top + the grid's top.
    const QRect cell = StrGrid->cellRect(column, row);
    for (QComboBox* editor : {CBCTCSS, ComboBox1}) {
        editor->move(cell.left() + StrGrid->x() + 2, cell.top() + StrGrid->y());
    }
    // Remembers which cell the list belongs to; writeCellEditor writes there. It has to be set
    // before the list gets the focus, because losing the focus triggers a write.
    editorCell_ = {column, row};
    // For an empty cell with no matching entry findText gives -1. The list is then blank, and
    // leaving it writes the empty text back.
    shown->setCurrentIndex(shown->findText(Q(screen_.table.cell(column, row)), Qt::MatchExactly));
    shown->show();
    shown->raise();
    shown->setFocus();
}

// Writes to the cell the list was opened over and not to the grid's current cell, which may have
// moved on by the time the list loses the focus.
void TForm1::writeCellEditor(QComboBox* editor) {
    screen_.table.setCell(editorCell_.column, editorCell_.row, editor->currentText().toStdString());
    gridModel_->refresh();
}

void TForm1::CBCTCSSSelect() {
    writeCellEditor(CBCTCSS);
    CBCTCSS->hide();
    // Gives the focus back to the grid, so that the keys go on working there after the choice.
    StrGrid->setFocus();
}

// An in-cell list that loses the focus writes its text into its cell and hides.
// Keys that leave the cell (Enter, arrows, Tab) take the list's text first and
// then move in the grid, so the whole table is usable from the keyboard.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QComboBox*>(watched);
    // Events of a hidden list pass through. Hiding a list takes its focus away, and without this
    // test that would write the cell a second time.
    if (editor == nullptr || (editor != CBCTCSS && editor != ComboBox1) || editor->isHidden()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the list's own popup and switching to another window also take the focus, but
        // the user has not left the cell, so the list stays.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            writeCellEditor(editor);
            editor->hide();
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::AltModifier) {
            return false; // Alt+Down opens the list
        }
        // Writes before hiding and then moves the focus to the grid; since the list is hidden by
        // then, the loss of focus is ignored by the test above.
        auto leaveEditor = [this, editor] {
            writeCellEditor(editor);
            editor->hide();
            StrGrid->setFocus();
        };
        // Returning true keeps the key from the list, which would otherwise use the arrows to
        // change its own choice.
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            leaveEditor();
            StrGridKeyPressEnter();
            return true;
        case Qt::Key_Escape:
            // Escape closes the list but does not take a choice back: the text it shows is written
            // to the cell.
            leaveEditor();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // The list must be closed before the key is passed on, because the move in the grid
            // may open a list over the next cell and give editorCell_ a new value. The grid gets a
            // copy of the key event, delivered at once by sendEvent.
            leaveEditor();
            QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(StrGrid, &forwarded);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::moveGridTo(CellPosition cell) {
    // The model's index takes the row first, unlike the table and editor_, which take the column
    // first.
    StrGrid->setCurrentIndex(gridModel_->index(cell.row, cell.column));
}

// Enter goes where the editing rules lead, not simply to the next cell. Pending text is written
// first so that pressEnter works on the table as the user sees it. The grid then moves to the cell
// the editor has chosen, which StrGridSelectCell recognises as no move of the user's.
void TForm1::StrGridKeyPressEnter() {
    closeCellEditors();
    const CellLeaveResult result = editor_.pressEnter();
    gridModel_->refresh();
    moveGridTo(editor_.current());
    report(result);
    // Comes after the report, so that the list of the new cell gets the focus once a message box
    // has closed.
    StrGridClick();
}

// Brings text still being typed or chosen into the table: first the grid's own cell editor, then
// whichever list is open. Callers that replace or read the table do this first.
void TForm1::closeCellEditors() {
    StrGrid->commitOpenEditor();
    for (QComboBox* editor : {CBCTCSS, ComboBox1}) {
        if (!editor->isHidden()) {
            writeCellEditor(editor);
            editor->hide();
        }
    }
}

// Ends the editing of the current cell without moving away from it. Only an error makes it return
// false; a frequency message alone is shown and still counts as success.
bool TForm1::commitPendingCellEdit() {
    closeCellEditors();
    const CellLeaveResult result = editor_.commitCurrentCell();
    gridModel_->refresh();
    report(result);
    return result.error.empty();
}

// Goes from the pending cell to the completed rows and then to the image, and stops at the first
// step that fails, after the user has been told why. A caller may use image_ as the picture of the
// screen only when this returns true.
bool TForm1::buildImage() {
    if (!commitPendingCellEdit()) {
        return false;
    }
    const CellLeaveResult completed = editor_.completeRows();
    gridModel_->refresh();
    if (!completed.error.empty()) {
        report(completed);
        return false;
    }
    try {
        // The namespace is needed: without it the name would mean this member function, which
        // hides the free one.
        lowband::buildImage(screen_, image_);
    } catch (const EncodingError& error) {
        prompts_.ask(Prompt{PromptKind::Error, "", caption(), error.what(), ""});
        return false;
    }
    return true;
}

bool TForm1::checkTableEmpty() const {
    return lowband::checkTableEmpty(screen_);
}

// The reverse of buildImage. Open editors are closed before the table is filled from the image,
// since one closed later would write its old text over the new data.
void TForm1::showImage() {
    closeCellEditors();
    lowband::showImage(image_, screen_);
    // The cell position is unchanged but its content is new, so the editor enters it again.
    editor_.enterCell(editor_.current().column, editor_.current().row);
    showScreen();
    CBFrenq->setFocus();
}

void TForm1::CBFrenqChange(int index) {
    if (index == screen_.bandIndex) {
        return; // the same band picked again: no change
    }
    closeCellEditors();
    const bool confirmed = ask(PromptKind::QuestionYesNo, "ChangeTypeFrenqSure") == PromptAnswer::Yes;
    // Called for both answers, with the answer passed on. The list already shows the band picked,
    // so showScreen must follow in either case to set it to the band the model then holds.
    editor_.changeBand(index, confirmed, image_);
    showScreen();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centres the window only the first time it is shown, so that it keeps the place the user gave
    // it if it is hidden and shown again.
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QWidget::screen()) {
            // Uses the frame with its title bar, and move() also places the frame, so the window
            // is centred as a whole.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

} // namespace lowband
