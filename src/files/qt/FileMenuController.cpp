#include "files/qt/FileMenuController.h"

#include "files/ChannelListCommands.h"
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
    : screen_(screen), texts_(texts), prompts_(prompts),
      dialogs_(std::make_unique<QtFileDialogs>(dialogParent)),
      printer_(std::make_unique<PrinterCanvas>(PrinterCanvas::defaultPrinter())) {}

FileMenuController::~FileMenuController() = default;

FileCommands FileMenuController::commands() {
    return FileCommands(screen_, texts_, prompts_, *dialogs_, *printer_, printTime);
}

void FileMenuController::openFile() {
    commands().open();
}

void FileMenuController::saveFile() {
    commands().save();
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

} // namespace lowband
