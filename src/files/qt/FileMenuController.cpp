// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/FileMenuController.h"

#include "files/ChannelListCommands.h"
#include "files/PrintJob.h"
#include "files/PrintLayout.h"
#include "files/qt/PrintOutput.h"
#include "files/qt/PrinterCanvas.h"
#include "files/qt/QtFileDialogs.h"

#include <QDateTime>
#include <QLocale>

namespace lowband {

namespace {

// The date and time on a printout: now, in the user's short format.
std::string printTime() {
    return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

} // namespace

FileMenuController::FileMenuController(ChannelScreen& screen, const LanguageTexts& texts, Prompts& prompts,
                                       QWidget* dialogParent)
    : screen_(screen), texts_(texts), prompts_(prompts), dialogParent_(dialogParent),
      dialogs_(std::make_unique<QtFileDialogs>(dialogParent)),
      printer_(std::make_unique<PrinterCanvas>(PrinterCanvas::defaultPrinter(texts))) {}

FileMenuController::~FileMenuController() = default;

FileCommands FileMenuController::commands() {
    return FileCommands(screen_, texts_, prompts_, *dialogs_, *printer_, printTime);
}

std::optional<std::string> FileMenuController::openFile() {
    return commands().open();
}

bool FileMenuController::openPath(const std::string& path) {
    return commands().openPath(path);
}

std::optional<std::string> FileMenuController::saveFile(const std::optional<std::string>& file) {
    return commands().save(file);
}

void FileMenuController::printChannels() {
    commands().print();
}

void FileMenuController::exportCsv() {
    ChannelListCommands(screen_, texts_, prompts_, *dialogs_).exportCsv();
}

void FileMenuController::importCsv() {
    ChannelListCommands(screen_, texts_, prompts_, *dialogs_).importCsv();
}

// The drawing of the channel list as the screen shows it now.
PageDrawing FileMenuController::channelListDrawing() const {
    return [content = PrintContent::fromScreen(screen_.screen(), texts_, printTime())](
               const PageGeometry& page) { return PrintLayout(page).operations(content); };
}

void FileMenuController::printPreview() {
    if (!screen_.commitPendingCellEdit()) {
        return;
    }
    previewPages(dialogParent_, channelListDrawing());
}

void FileMenuController::exportPdf() {
    if (!screen_.commitPendingCellEdit()) {
        return;
    }
    static const FileDialogRequest request{"PDF", "*.pdf", "pdf"};
    const std::optional<std::string> chosen = dialogs_->saveFileName(request);
    if (!chosen) {
        return;
    }
    if (const std::optional<std::string> failure = savePdf(*chosen, channelListDrawing(), texts_)) {
        prompts_.ask(Prompt{PromptKind::Error, "MsgPdfError", texts_.text("Caption"),
                            texts_.text("MsgPdfError"), *failure});
    }
}

std::optional<std::string> FileMenuController::chooseFile(const FileDialogRequest& request) {
    return dialogs_->openFileName(request);
}

} // namespace lowband
