#pragma once

#include "files/FileCommands.h"
#include "files/FileDialogs.h"
#include "files/FileMenuWindow.h"
#include "files/PrintCanvas.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <QObject>

#include <memory>

class QWidget;

namespace lowband {

// The main window's Open (N3Click), Save (N4Click) and Print (N5Click), with
// the system's file dialogs over the window and its default printer.
class FileMenuController : public QObject {
    Q_OBJECT
public:
    FileMenuController(std::unique_ptr<FileMenuWindow> window, const LanguageTexts& texts, Prompts& prompts,
                       QWidget* dialogParent);
    ~FileMenuController() override;

    // Other dialogs or another printer: tests choose paths, record pages.
    void useDialogs(std::unique_ptr<FileDialogs> dialogs) { dialogs_ = std::move(dialogs); }
    void usePrinter(std::unique_ptr<PrintCanvas> printer) { printer_ = std::move(printer); }

public slots:
    void N3Click();
    void N4Click();
    void N5Click();

private:
    FileCommands commands();

    std::unique_ptr<FileMenuWindow> window_;
    const LanguageTexts& texts_;
    Prompts& prompts_;
    std::unique_ptr<FileDialogs> dialogs_;
    std::unique_ptr<PrintCanvas> printer_;
};

} // namespace lowband
