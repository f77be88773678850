#pragma once

#include "radio/ChannelTableEditor.h"
#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"
#include "settings/LanguageSetup.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace lowband {

class ChannelCellDelegate;
class ChannelGrid;
class ChannelGridModel;
class TFAboutEM;
class FileMenuController;
class LinkWindow;
class RadioLinkController;
template <class MainWindow> class MainWindowTestMode;

// The main window: menus, tool bar, the channel table and the function
// settings over the one RadioImage of the run. Controls carry the tool's own
// names, as members and as objectNames.
//
// Commands of other areas hand over to their controllers: N3Click (Open),
// N4Click (Save), N5Click (Print) to the files area, N11Click (Read) and
// N12Click (Write) to the link, N13Click (Test mode) and N14Click (Test
// frequencies) to test mode.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(Prompts& prompts, LanguageSetup languageSetup, QWidget* parent = nullptr);
    ~TForm1() override;

    RadioImage& image() { return image_; }
    ScreenModel& screen() { return screen_; }
    const LanguageTexts& texts() const { return texts_; }
    Prompts& prompts() { return prompts_; }
    const AppLocations& locations() const { return languageSetup_.locations(); }
    int PortNumber() const { return portNumber_; }
    // BandLowEdgeText, shared by the channel table and the test-frequency table.
    std::string& bandLowEdgeText() { return bandLowEdgeText_; }

    // The caption that titles the window's message boxes.
    std::string caption() const { return texts_.text("Caption"); }
    // A message box by text key, titled with the caption.
    PromptAnswer ask(PromptKind kind, const std::string& key, std::string detail = {});
    // The application's error box for a failure of the system (a file, a device).
    void showSystemError(const std::string& message);

    // Image to screen: the table, the six settings and the band (which becomes
    // the band in force). Editors open on a cell are closed first.
    void showImage();
    // The cell still being edited is committed and checked as if the selection
    // had left it, then every programmed row is completed, then screen to image.
    // False (after the box that says why) when a cell has no image form; the
    // image is unchanged then.
    bool buildImage();
    // Commits a text editor or an in-cell list open on the current cell and runs
    // the checks of leaving it; the cell stays current. False (after the box
    // that says why) when its text is no frequency.
    bool commitPendingCellEdit();
    bool checkTableEmpty() const;
    // The widgets show the screen model again after it was changed in place.
    void showScreen();
    // Set by a successful read, never cleared.
    bool RadioWasRead() const;
    // Open, Save and Print.
    FileMenuController& fileMenu() { return *files_; }

    // BusyLock: while a read or write runs, the tool bar, both group boxes, the
    // grid and the top-level menus are disabled and the progress panel shows.
    void BusyLockApply();
    void BusyLockRelease();

    // Loads the texts named by setup.ini and applies them; false (after the
    // error box naming setup.ini) when setup.ini cannot be read or written.
    bool initlanguage();

    // Controls, top to bottom.
    QMenuBar* mainMenu;
    QMenu *N1, *N10, *N15, *N7, *N16;
    QAction *N2, *N3, *N4, *N8, *N5, *N9, *N6;
    QAction *N11, *N12, *N13, *N14;
    QAction *COM11, *COM21, *COM31, *COM41;
    QAction *N19, *N20, *N21, *N18;
    QFrame* CoolBar1;
    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton5, *ToolButton6,
        *ToolButton7, *ToolButton10, *ToolButton12;
    QLabel* Panel2;
    QFrame* Panel1;
    ChannelGrid* StrGrid;
    QGroupBox *GroupBox1, *GroupBox2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    QComboBox *CBFrenq, *CBType;
    QComboBox *CBTTime, *CBVolue, *CBNoise, *CBL, *CBPower, *CBWN;
    QFrame* Panel3;
    QLabel* Image1;
    QComboBox* ComboBox2;
    QComboBox *CBCTCSS, *ComboBox1;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel; // the status bar's one panel
    QFrame* panel6;
    QLabel *Label9, *Label10, *Label11;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    TFAboutEM* FAboutEM;

public slots:
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void N14Click();
    void N6Click();
    void N18Click();
    void N19Click();
    void N20Click();
    void N21Click();
    void ToolButton12Click();
    void StrGridClick();
    void StrGridSelectCell(int column, int row);
    void StrGridKeyPressEnter();
    void CBCTCSSSelect();
    void CBFrenqChange(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildClientArea(QWidget* client);
    void buildSettings();
    void buildProgressPanel(QWidget* client);
    void formCreate();
    void applyTexts();
    void selectPort(int portNumber);
    void putDefaultSettings();
    void report(const CellLeaveResult& result);
    void moveGridTo(CellPosition cell);
    void writeCellEditor(QComboBox* editor);
    void closeCellEditors();
    void setMenusEnabled(bool enabled);

    Prompts& prompts_;
    LanguageSetup languageSetup_;
    LanguageTexts texts_;
    RadioImage image_;
    ScreenModel screen_;
    std::string bandLowEdgeText_;
    ChannelTableEditor editor_;
    ChannelGridModel* gridModel_;
    ChannelCellDelegate* cellDelegate_;
    CellPosition editorCell_;                            // the cell CBCTCSS or ComboBox1 was placed over
    std::vector<std::pair<QAction*, bool>> lockedItems_; // menu items the BusyLock disabled
    int portNumber_ = 1;
    bool placed_ = false;
    std::unique_ptr<LinkWindow> linkWindow_;
    std::unique_ptr<RadioLinkController> link_;
    std::unique_ptr<MainWindowTestMode<TForm1>> testMode_;
    std::unique_ptr<FileMenuController> files_;
};

} // namespace lowband
