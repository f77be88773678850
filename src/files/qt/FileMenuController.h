// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileCommands.h"
#include "files/FileDialogs.h"
#include "files/PrintCanvas.h"
#include "files/PrintJob.h"
#include "radio/ChannelScreen.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace lowband {

// The main window's Open, Save, Print, Export CSV and Import CSV, with the system's file dialogs over
// the window and its default printer.
class FileMenuController : public QObject {
    Q_OBJECT
public:
    FileMenuController(ChannelScreen& screen, const LanguageTexts& texts, Prompts& prompts,
                       QWidget* dialogParent);
    ~FileMenuController() override;

    // Other dialogs or another printer: tests choose paths, record pages.
    void useDialogs(std::unique_ptr<FileDialogs> dialogs) { dialogs_ = std::move(dialogs); }
    // A printer of their own prints without the print dialog, after FileCommands' question.
    void usePrinter(std::unique_ptr<PrintCanvas> printer) {
        printer_ = std::move(printer);
        printDialog_ = false;
    }

    // Open and Save of FileCommands; each returns the file it opened or wrote.
    std::optional<std::string> openFile();
    bool openPath(const std::string& path);
    std::optional<std::string> saveFile(const std::optional<std::string>& file);
    // Another file to open, through the same dialogs.
    std::optional<std::string> chooseFile(const FileDialogRequest& request);

public slots:
    // The print dialog (printer, pages, copies; the preview one button away),
    // then the pages on the printer chosen.
    void printChannels();
    void exportCsv();
    void importCsv();
    // The pages Print would print, in a preview window, from the same drawing.
    void printPreview();
    // The same pages into a PDF file the user names.
    void exportPdf();

private:
    FileCommands commands();
    PageDrawing channelListDrawing() const;

    ChannelScreen& screen_;
    const LanguageTexts& texts_;
    Prompts& prompts_;
    QWidget* dialogParent_;
    std::unique_ptr<FileDialogs> dialogs_;
    std::unique_ptr<PrintCanvas> printer_;
    bool printDialog_ = true;
};

} // namespace lowband
