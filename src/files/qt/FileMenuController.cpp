#include "files/qt/FileMenuController.h"

#include "files/qt/PrinterCanvas.h"
#include "files/qt/QtFileDialogs.h"

namespace lowband {

FileMenuController::FileMenuController(std::unique_ptr<FileMenuWindow> window, const LanguageTexts& texts,
                                       Prompts& prompts, QWidget* dialogParent)
    : window_(std::move(window)), texts_(texts), prompts_(prompts),
      dialogs_(std::make_unique<QtFileDialogs>(dialogParent)),
      printer_(std::make_unique<PrinterCanvas>(PrinterCanvas::defaultPrinter())) {}

FileMenuController::~FileMenuController() = default;

FileCommands FileMenuController::commands() {
    return FileCommands(*window_, texts_, prompts_, *dialogs_, *printer_);
}

void FileMenuController::N3Click() {
    commands().open();
}
void FileMenuController::N4Click() {
    commands().save();
}
void FileMenuController::N5Click() {
    commands().print();
}

} // namespace lowband
