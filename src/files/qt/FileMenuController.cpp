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
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace lowband {

namespace {

// The date and time on a printout: now, in the user's short format.
std::string printTime() {
    return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

} // namespace

// The default printer in printer_ is what FileCommands gets; while printDialog_ is true,
// printChannels prints on a QPrinter of its own instead.
FileMenuController::FileMenuController(ChannelScreen& screen, const LanguageTexts& texts, Prompts& prompts,
                                       QWidget* dialogParent)
    : screen_(screen), texts_(texts), prompts_(prompts), dialogParent_(dialogParent),
      dialogs_(std::make_unique<QtFileDialogs>(dialogParent)),
      printer_(std::make_unique<PrinterCanvas>(PrinterCanvas::defaultPrinter(texts))) {}

FileMenuController::~FileMenuController() = default;

// Built anew for each command from the current dialogs_ and printer_, so replacements made through
// useDialogs or usePrinter take effect with the next command.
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

// Takes one of two routes: after usePrinter, FileCommands does the printing; otherwise the print
// dialog fills in a local QPrinter and printPages draws on it.
void FileMenuController::printChannels() {
    if (!printDialog_) {
        commands().print();
        return;
    }
    // An edit still open in a cell must reach the screen's data first, or the printout would lack
    // it; if it can't be committed, no dialog appears.
    if (!screen_.commitPendingCellEdit()) {
        return;
    }
    // Declared before the dialog and the canvas, which both refer to it, so it is destroyed after
    // them.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, dialogParent_);
    dialog.setObjectName("printDialog");
    // QDialog uses 0 for Rejected and 1 for Accepted, so 2 lets the result of exec tell the
    // preview button apart from both.
    constexpr int kPreviewChosen = 2;
    // A dialog without a Qt button box gives null here and is shown with neither the preview
    // button nor the note about missing printers.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* preview =
            buttons->addButton(QString::fromStdString(texts_.text("printPreview")), QDialogButtonBox::ActionRole);
        preview->setObjectName("previewButton");
        QObject::connect(preview, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kPreviewChosen); });
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            // Said where the user looks for the printer, with what can be done instead.
            auto* none = new QLabel(QString::fromStdString(texts_.text("PrintNoPrinter")), &dialog);
            none->setObjectName("noPrinterLabel");
            none->setWordWrap(true);
            if (auto* rows = qobject_cast<QBoxLayout*>(dialog.layout())) {
                rows->insertWidget(0, none);
            }
        }
    }
    const int chosen = dialog.exec();
    if (chosen == kPreviewChosen) {
        printPreview();
        return;
    }
    if (chosen != QDialog::Accepted) {
        return;
    }
    PrinterCanvas canvas(printer);
    // The drawing is made only after the dialog closes, so the printed time is that of the
    // confirmation, not of the dialog's opening.
    if (const std::optional<std::string> failure = printPages(canvas, channelListDrawing())) {
        prompts_.ask({PromptKind::Error, "MsgNoPrinter", texts_.text("Caption"), texts_.text("MsgNoPrinter"),
                      *failure});
    }
}

void FileMenuController::exportCsv() {
    // Needs no printer, so it goes through ChannelListCommands directly, with the dialogs
    // currently set.
    ChannelListCommands(screen_, texts_, prompts_, *dialogs_).exportCsv();
}

void FileMenuController::importCsv() {
    ChannelListCommands(screen_, texts_, prompts_, *dialogs_).importCsv();
}

// The drawing of the channel list as the screen shows it now.
PageDrawing FileMenuController::channelListDrawing() const {
    // The content and its time are captured once, by value. Calling the drawing again with another
    // page geometry lays out the same snapshot, whatever has changed on the screen since.
    return [content = PrintContent::fromScreen(screen_.screen(), texts_, printTime())](
               const PageGeometry& page) { return PrintLayout(page).operations(content); };
}

void FileMenuController::printPreview() {
    // Repeated when coming from printChannels, because this slot can also be called on its own.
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
    // No file name means the user chose none, so nothing is written and no message appears.
    if (!chosen) {
        return;
    }
    // The prompt carries the translated message, with the reason from the failed export as its
    // detail.
    if (const std::optional<std::string> failure = savePdf(*chosen, channelListDrawing(), texts_)) {
        prompts_.ask(Prompt{PromptKind::Error, "MsgPdfError", texts_.text("Caption"),
                            texts_.text("MsgPdfError"), *failure});
    }
}

std::optional<std::string> FileMenuController::chooseFile(const FileDialogRequest& request) {
    return dialogs_->openFileName(request);
}

} // namespace lowband
